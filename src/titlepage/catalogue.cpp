// The texts and rules of the title page catalogue.
#include "titlepage/catalogue.h"

#include <algorithm>
#include <stdexcept>

#include "conversion/locator_geometry.h"
#include "textfiles/text.h"

namespace vhfedi {
namespace {

constexpr TitleField plain(int number, std::string_view prompt, ValueForm form = ValueForm::Free) {
    return {number, prompt, false, false, 0, false, form};
}

constexpr TitleField upperCased(int number, std::string_view prompt,
                                ValueForm form = ValueForm::Free) {
    return {number, prompt, true, false, 0, false, form};
}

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

constexpr std::array<EdiKey, kEdiKeyCount> kKeys{{
    {1, "TName="},  {2, "TDate="},  {3, "PCall="},  {4, "PWWLo="},  {5, "PExch="},  {6, "PAdr1="},
    {7, "PAdr2="},  {8, "PSect="},  {9, "PBand="},  {10, "PClub="}, {11, "RName="}, {12, "RCall="},
    {13, "RAdr1="}, {14, "RAdr2="}, {15, "RPoCo="}, {16, "RCity="}, {17, "RCoun="}, {18, "RPhon="},
    {19, "RHBBS="}, {20, "MOpe1="}, {21, "MOpe2="}, {22, "STXEq="}, {23, "SPowe="}, {24, "SRXEq="},
    {25, "SAnte="}, {26, "SAntH="}, {27, "CQSOs="}, {28, "CQSOP="}, {29, "CWWLs="}, {30, "CWWLB="},
    {31, "CExcs="}, {32, "CExcB="}, {33, "CDXCs="}, {34, "CDXCB="}, {35, "CToSc="}, {36, "CODXC="},
}};

constexpr BandTable kBandTable{
    "    PASMO             PBand",
    {
        "  50 -   54  MHz  =   50 MHz",
        " 144 -  146  MHz  =  144 MHz",
        " 430 -  440  MHz  =  432 MHz",
        "1240 - 1300  MHz  =  1,3 GHz",
        "2300 - 2450  MHz  =  2,3 GHz",
        "5650 - 5850  MHz  =  5,7 GHz",
        "10,0 - 10,5  GHz  =   10 GHz",
        "24,0 - 24,25 GHz =    24 GHz",
        "47,0 - 47,2  GHz =    47 GHz",
        "75,5 - 81,0  GHz  =   76 GHz",
        "142  - 149   GHz  =  144 GHz",
        "241  - 248   GHz  =  248 GHz",
    },
};

// The numbers are the tables' own order; a mistake in them is caught at compile time.
constexpr bool numberedInOrder() {
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        if (kFields[i].number != static_cast<int>(i) + 1) return false;
    }
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        if (kKeys[i].number != static_cast<int>(i) + 1) return false;
    }
    return true;
}
static_assert(numberedInOrder());

bool allDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isDigit);
}

int numberOf(std::string_view digits) {
    int number = 0;
    for (const char c : digits) number = number * 10 + (c - '0');
    return number;
}

}  // namespace

bool isCalendarDate(std::string_view yyyymmdd) {
    if (yyyymmdd.size() != 8 || !allDigits(yyyymmdd)) return false;
    const int year = numberOf(yyyymmdd.substr(0, 4));
    const int month = numberOf(yyyymmdd.substr(4, 2));
    const int day = numberOf(yyyymmdd.substr(6, 2));
    return year >= 1900 && year <= 2099 && isCalendarDay(year, month, day);
}

bool isCalendarDay(int year, int month, int day) {
    constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12 || day < 1) return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[static_cast<std::size_t>(month - 1)] + (month == 2 && leap ? 1 : 0);
}

bool hasValueForm(ValueForm form, std::string_view value) {
    switch (form) {
        case ValueForm::Free:
            return true;
        case ValueForm::Date:
            return value.empty() || isCalendarDate(value);
        case ValueForm::Locator:
            return isWellFormedLocator(value);
        case ValueForm::Number:
            return value.empty() || isDecimalNumber(value);
    }
    return false;
}

const TitleField& titleField(int number) {
    if (number < 1 || number > kTitleFieldCount) throw std::out_of_range("title field number");
    return kFields[static_cast<std::size_t>(number - 1)];
}

const EdiKey& ediKey(int number) {
    if (number < 1 || number > kEdiKeyCount) throw std::out_of_range("EDI key number");
    return kKeys[static_cast<std::size_t>(number - 1)];
}

const BandTable& bandTable() {
    return kBandTable;
}

}  // namespace vhfedi
