// The texts and rules of the title page catalogue.
#include "titlepage/catalogue.h"

#include <cstdint>
#include <stdexcept>

#include "textfiles/text.h"

namespace vhfedi {
namespace {

// Holds the tables of title page fields, EDI keys and bands, fixed at compile time, with the rules
// for field values. plain and upperCased fill in the usual rows of the field table.
// numberedInOrder and bandLinesFit stop the build when a table breaks its order or width, so
// titleField and ediKey can index by number - 1 and bandTable can pad its lines without cutting
// them. hasValueForm picks the rule for a value, and sends dates through calendarDate to
// isCalendarDay.
constexpr TitleField plain(int number, std::string_view prompt, ValueForm form = ValueForm::Free) {
    return {number, prompt, false, false, 0, false, form};
}

// Differs from plain in the first flag alone.
constexpr TitleField upperCased(int number, std::string_view prompt,
                                ValueForm form = ValueForm::Free) {
    return {number, prompt, true, false, 0, false, form};
}

// Field n must stand at index n - 1, where titleField looks for it. Rows 10 and 49 are written out
// because they need settings that neither helper offers; they name no value form and get the
// member's default.
constexpr std::array<TitleField, kTitleFieldCount> kFields{{
    plain(1, "NAZEV ZAVODU"),
    plain(2, "DATUM PRVNIHO DNE (YYYYMMDD)", ValueForm::Date),
    plain(3, "DATUM DRUHEHO DNE (YYYYMMDD)", ValueForm::Date),
    upperCased(4, "SOUTEZNI ZNACKA STANICE"),
    upperCased(5, "SOUTEZNI WW LOKATOR ", ValueForm::Locator),
    plain(6, "NESTANDARDNI KOD (DOK, STATE, CLASS atd."),
    plain(7, "SOUTEZNI QTH (NAZEV, KOTA,pripadne MESTO"),
    plain(8, "DALSI UDAJE O SOUTEZNIM QTH"),
    plain(9, "KATEGORIE (single, multi)"),
    {10, "PASMO (dle tabulky, cely udaj)", false, true, 6, false},
    upperCased(11, "KLUB"),
    plain(12, "JMENO A PRIJMENI ODPOVEDNEHO OPERATORA"),
    upperCased(13, "ZNACKA ODPOVEDNEHO OPERATORA"),
    plain(14, "adresa odpovedneho operatora - ULICE A CISLO DOMU"),
    plain(15, "adresa odpovedneho operatora - druhy radek"),
    plain(16, "adresa odpovedneho operatora - POSTOVNI SMEROVACI CISLO"),
    plain(17, "adresa odpovedneho operatora - MESTO"),
    upperCased(18, "adresa odpovedneho operatora - STAT"),
    plain(19, "TELEFON  odpovedneho operatora"),
    upperCased(20, "HOMEBBS  odpovedneho operatora"),
    plain(21, "E-MAIL   odpovedneho operatora"),
    upperCased(22, "DALSI OPERATORI- 1.radek (znacky)"),
    upperCased(23, "DALSI OPERATORI- 2.radek (znacky)"),
    plain(24, "POPIS TX"),
    plain(25, "VYKON VYSILACE (pouze cislo)", ValueForm::Number),
    plain(26, "POPIS RX"),
    plain(27, "ANTENA"),
    plain(28, "VYSKA ANTENY nad zemi (pouze cislo)", ValueForm::Number),
    plain(29, "VYSKA ANTENY nad morem (pouze cislo)", ValueForm::Number),
    plain(30, "POCET PLATNYCH SPOJENI"),
    plain(31, "NASOBIC ZA PASMO (neni-li, <ENTER)"),
    plain(32, "CELKEM BODU za spojeni"),
    plain(33, "CELKEM velkych lokatoru"),
    plain(34, "BONUS za lokatory (neni-li, <ENTER>)"),
    plain(35, "NASOBIC za lokatory (neni-li, <ENTER>)"),
    plain(36, "BONIFIKACE ZA LOKATORY CELKEM (neni-li, <ENTER>)"),
    plain(37, "CELKEM MSG (exchange) (neni-li, <ENTER>)"),
    plain(38, "BODY za NOVA MSG (neni-li, <ENTER>)"),
    plain(39, "NASOBIC za msg (neni-li, <ENTER>)"),
    plain(40, "CELKEM BONIFIKACNI BODY za msg (neni-li, <ENTER>)"),
    plain(41, "POCET ZEMI"),
    plain(42, "BONUS ZA NOVE ZEME (neni-li, <ENTER>)"),
    plain(43, "NASOBIC za nove zeme (neni-li, <ENTER>) "),
    plain(44, "CELKEM BONIFIKACNI BODY za zeme (neni-li, <ENTER>)"),
    plain(45, "VYSLEDNY POCET BODU"),
    upperCased(46, "ODX (znacka)"),
    upperCased(47, "ODX (lokator)"),
    plain(48, "ODX (vzdalenost km, jen cislo)", ValueForm::Number),
    {49, "POZNAMKY K ZAVODU, DOPLNKY A VYSVETLIVKY (zapis ukoncete 2x ENTER)", false, false, 0,
     true},
}};

// The constants are the key numbers and must run from 1 without a gap in this order, since ediKey
// finds key n at index n - 1. Each text includes its "=".
constexpr std::array<EdiKey, kEdiKeyCount> kKeys{{
    {kTName, "TName="}, {kTDate, "TDate="}, {kPCall, "PCall="}, {kPWWLo, "PWWLo="},
    {kPExch, "PExch="}, {kPAdr1, "PAdr1="}, {kPAdr2, "PAdr2="}, {kPSect, "PSect="},
    {kPBand, "PBand="}, {kPClub, "PClub="}, {kRName, "RName="}, {kRCall, "RCall="},
    {kRAdr1, "RAdr1="}, {kRAdr2, "RAdr2="}, {kRPoCo, "RPoCo="}, {kRCity, "RCity="},
    {kRCoun, "RCoun="}, {kRPhon, "RPhon="}, {kRHBBS, "RHBBS="}, {kMOpe1, "MOpe1="},
    {kMOpe2, "MOpe2="}, {kSTXEq, "STXEq="}, {kSPowe, "SPowe="}, {kSRXEq, "SRXEq="},
    {kSAnte, "SAnte="}, {kSAntH, "SAntH="}, {kCQSOs, "CQSOs="}, {kCQSOP, "CQSOP="},
    {kCWWLs, "CWWLs="}, {kCWWLB, "CWWLB="}, {kCExcs, "CExcs="}, {kCExcB, "CExcB="},
    {kCDXCs, "CDXCs="}, {kCDXCB, "CDXCB="}, {kCToSc, "CToSc="}, {kCODXC, "CODXC="},
}};

constexpr std::string_view kBandTableHeading = "    PASMO             PBand";
// Every line of the band table is this wide, its designation at the right.
constexpr std::size_t kBandLineWidth = 28;

// A row whose second text is empty, such as 70 MHz, is left out of bandTable but is still part of
// bands(). Rows that end early leave their remaining members at the defaults.
constexpr std::array<Band, 16> kBands{{
    {"50 MHz", "  50 -   54  MHz  =", false, "50", "6m", 50, 54, "6"},
    {"70 MHz", "", false, ""},
    {"144 MHz", " 144 -  146  MHz  =", true, "144", "2m", 144, 148, "2"},
    {"432 MHz", " 430 -  440  MHz  =", true, "432", "70cm", 430, 440, "432"},
    {"1,3 GHz", "1240 - 1300  MHz  =", true, "1GH", "23cm", 1240, 1300, "1GH"},
    {"2,3 GHz", "2300 - 2450  MHz  =", true, "2GH", "13cm", 2300, 2450, "2GH"},
    {"3,4 GHz", "", true, "3GH", "9cm", 3300, 3500, "3GH"},
    {"5,7 GHz", "5650 - 5850  MHz  =", true, "5GH", "6cm", 5650, 5850, "5GH"},
    {"10 GHz", "10,0 - 10,5  GHz  =", true, "10G", "3cm", 10000, 10500, "10G"},
    {"24 GHz", "24,0 - 24,25 GHz =", true, "24G", "1.25cm", 24000, 24250, "24G"},
    {"47 GHz", "47,0 - 47,2  GHz =", true, ""},
    {"76 GHz", "75,5 - 81,0  GHz  =", true, ""},
    {"122 GHz", "", true, ""},
    {"134 GHz", "", false, ""},
    {"144 GHz", "142  - 149   GHz  =", false, ""},
    {"248 GHz", "241  - 248   GHz  =", false, ""},
}};

// A shown band's line has room for its designation after the "=" and at least one blank.
constexpr bool bandLinesFit() {
    for (const Band& band : kBands) {
        if (band.frequencies.empty()) continue;
        // The 1 is the blank between the two texts. For 1,3 GHz the sum is 19 + 1 + 7 = 27, within
        // the 28 columns. A longer text stops the build at the assertion below.
        if (band.frequencies.size() + 1 + band.designation.size() > kBandLineWidth) return false;
    }
    return true;
}
static_assert(bandLinesFit());

// The numbers are the tables' own order; a mistake in them is caught at compile time.
constexpr bool numberedInOrder() {
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        // A row dropped or moved shows up here: without field 5, index 4 would hold number 6 where
        // 5 is expected.
        if (kFields[i].number != static_cast<int>(i) + 1) return false;
    }
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        // The same rule for the keys, whose numbers come from constants defined elsewhere, so that
        // a change there is noticed too.
        if (kKeys[i].number != static_cast<int>(i) + 1) return false;
    }
    return true;
}
static_assert(numberedInOrder());

// Whether the month (1 to 12) of the year has the day, in the Gregorian calendar.
bool isCalendarDay(int year, int month, int day) {
    // February has its 28 days here; the leap day is added in the comparison below.
    constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be checked before it is used as an index into kDays.
    if (month < 1 || month > 12 || day < 1) return false;
    // Full centuries are leap years only when 400 divides them: 2000 is one, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[static_cast<std::size_t>(month - 1)] + (month == 2 && leap ? 1 : 0);
}

}  // namespace

// Gives the date as one number, 20240229 for the text "20240229", or nothing when the text is not
// a real day from 1900 to 2099. An empty text gives nothing too; hasValueForm lets it through
// before it asks here.
std::optional<int> calendarDate(std::string_view yyyymmdd) {
    const std::optional<std::uint64_t> number = digitsValue(yyyymmdd);
    // Digits alone are not enough: "0020240229" has the right value but the wrong length. Eight
    // digits are at most 99999999, so the cast to int below cannot overflow.
    if (yyyymmdd.size() != 8 || !number) return std::nullopt;
    const int date = static_cast<int>(*number);
    const int year = date / 10000;
    // The number is taken apart by division: 20240229 / 10000 is 2024, 20240229 / 100 % 100 is 2,
    // and 20240229 % 100 is 29.
    if (year < 1900 || year > 2099 || !isCalendarDay(year, date / 100 % 100, date % 100)) {
        return std::nullopt;
    }
    return date;
}

std::string withCentury(std::string_view yy) {
    // Compares as text, which for two digits ranks like the numbers: "79" becomes "2079" and "80"
    // becomes "1980". The argument must be two digits; that is not checked here.
    return (yy < "80" ? "20" : "19") + std::string(yy);
}

// Tells whether a value may stand in a field of this form. Date and Number accept an empty value,
// Locator does not, because a locator needs its six characters.
bool hasValueForm(ValueForm form, std::string_view value) {
    switch (form) {
        case ValueForm::Free:
            return true;
        case ValueForm::Date:
            return value.empty() || calendarDate(value).has_value();
        case ValueForm::Locator:
            // Capitals only: "JO70FD" passes, "jo70fd" does not, so small letters must be raised
            // before the call.
            return isWellFormedLocator(value);
        case ValueForm::Number:
            // Takes a comma or a point, as in "1,5" and "0.5", but no sign and no unit.
            return value.empty() || isDecimalNumber(value);
    }
    // No enumerator gets here, since each case returns; a form cast from some other number is
    // refused.
    return false;
}

const TitleField& titleField(int number) {
    // Numbers count from 1. The check comes before the cast, in which 0 - 1 would turn into a huge
    // index.
    if (number < 1 || number > kTitleFieldCount) throw std::out_of_range("title field number");
    return kFields[static_cast<std::size_t>(number - 1)];
}

// Works like titleField: a number from 1 to kEdiKeyCount, and std::out_of_range for others. The
// reference is to a constant table and stays valid for the whole run.
const EdiKey& ediKey(int number) {
    if (number < 1 || number > kEdiKeyCount) throw std::out_of_range("EDI key number");
    return kKeys[static_cast<std::size_t>(number - 1)];
}

std::span<const Band> bands() {
    // A view of the table, not a copy; it includes the bands that bandTable skips.
    return kBands;
}

// Builds the lines afresh on each call, in the order of kBands, so the caller owns the strings in
// the result.
BandTable bandTable() {
    BandTable table{kBandTableHeading, {}};
    for (const Band& band : kBands) {
        if (band.frequencies.empty()) continue;
        std::string line(band.frequencies);
        // Pads so that the designation ends in the last column: for "50 MHz" the text grows to 28
        // - 6 = 22 characters and the line to 28. resize would cut a longer text, which
        // bandLinesFit rules out.
        line.resize(kBandLineWidth - band.designation.size(), ' ');
        table.bands.push_back(line.append(band.designation));
    }
    return table;
}

}  // namespace vhfedi
