// The header keys and the rules the robots read their values by.
#include "edi/header_check.h"

#include <algorithm>

#include "textfiles/text.h"

namespace vhfedi::checking {

// Collects the values of the EDI header keys and judges them as the receiving robots would read
// them. HeaderKeys::read takes the lines one at a time and keeps views into the caller's text,
// which must outlive both the keys and the ODX parts taken from them. Once the last header line is
// read, checkHeaderValues runs a one-use HeaderCheck over the keys; run earlier, it would report
// keys still to come as missing. Complaints go to the shared Findings, while the contest days, own
// locator and ODX parts come back as facts for the record checks. A fact whose value is unusable
// stays unset.
void HeaderKeys::read(std::size_t line, std::string_view text, Findings& findings) {
    // The key keeps its "=" because the catalogue's key texts end in one: "PCall=OK1ABC" gives
    // "PCall=" and "OK1ABC". A line without "=" is passed over without a finding.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return;
    const std::string_view key = text.substr(0, equals + 1);
    const std::string_view value = text.substr(equals + 1);
    for (int number = 1; number <= kEdiKeyCount; ++number) {
        const std::string_view expected = ediKey(number).text;
        if (!equalNoCase(key, expected)) continue;
        // A key in the wrong case is told but still stored below, so its value is checked too and
        // the key is not reported a second time as missing.
        if (key != expected) {
            findings.error(line, "the key " + cut(key) + " is spelled " + std::string(expected) +
                                     " where the robot looks it up: the robot does not find it");
        }
        // Key numbers start at 1, the array's slots at 0.
        std::optional<KeyLine>& slot = keys_[static_cast<std::size_t>(number - 1)];
        // The first value stays in force; the repeated line is told and its own value is not
        // looked at further.
        if (slot) {
            findings.error(line, std::string(expected) + " again (first on line " +
                                     std::to_string(slot->line) +
                                     "): the robot takes one of the two values, not both");
            return;
        }
        slot = KeyLine{line, value};
        // The split above is at the first "=", the robot's at the last: for "PCall=A=B" the value
        // stored here is "A=B", while the warning names "B".
        if (value.find('=') != std::string_view::npos) {
            const std::string_view taken = value.substr(value.rfind('=') + 1);
            findings.warning(line, "the value of " + std::string(expected) +
                                       " holds \"=\": the robot splits the line at its last "
                                       "\"=\" and takes " +
                                       shown(taken) + " as the value");
        }
        return;
    }
}

// `key` must lie in 1 to kEdiKeyCount, as the index is not checked. An absent key and a key with
// nothing after its "=" both give an empty view; lineOf tells them apart.
std::string_view HeaderKeys::value(int key) const {
    const auto& slot = keys_[static_cast<std::size_t>(key - 1)];
    return slot ? slot->value : std::string_view();
}

// Since 0 stands for an absent key, the line numbers given to read must start at 1.
std::size_t HeaderKeys::lineOf(int key) const {
    const auto& slot = keys_[static_cast<std::size_t>(key - 1)];
    return slot ? slot->line : 0;
}

// The "=" is part of the text, so messages can append the value directly, as in "PBand=" followed
// by the band.
std::string keyText(int key) {
    return std::string(ediKey(key).text);
}

namespace {

// The decimal number at the start of a text, as a robot that reads the leading number finds it.
std::string_view leadingDecimal(std::string_view text) {
    // "100W" gives "100", "2,5kW" gives "2,5" and "abc" gives an empty view.
    std::size_t end = 0;
    while (end < text.size() && isDigit(text[end])) ++end;
    // A comma or point belongs to the number only when a digit follows: "5,W" gives "5". The size
    // test comes first so that the look at the next character stays inside the text.
    if (end > 0 && end + 1 < text.size() && (text[end] == ',' || text[end] == '.') &&
        isDigit(text[end + 1])) {
        end += 2;
        while (end < text.size() && isDigit(text[end])) ++end;
    }
    return text.substr(0, end);
}

// One pass over the header's values. It holds references only, so the keys and the findings must
// outlive it, and run is callable on a temporary alone because it moves the facts out.
class HeaderCheck {
public:
    HeaderCheck(const HeaderKeys& keys, Findings& findings) : keys_(keys), findings_(findings) {}

    // Each rule with the key it reads, in key order.
    HeaderFacts run() && {
        checkDates(kTDate);
        checkCall(kPCall);
        checkOwnLocator(kPWWLo);
        checkSection(kPSect);
        checkBand(kPBand);
        checkHomeBbs(kRHBBS);
        checkPower(kSPowe);
        for (int key : {kCQSOs, kCQSOP, kCWWLs, kCToSc}) checkNumbers(key);
        // Only exactly two ";" make an ODX: "OK1XYZ;JN79AA;512" is cut into call, locator and
        // points. With another count the list stays empty without a finding, and the records are
        // not searched for an ODX.
        const std::string_view odx = value(kCODXC);
        if (std::count(odx.begin(), odx.end(), ';') == 2) {
            const std::size_t first = odx.find(';');
            const std::size_t second = odx.find(';', first + 1);
            facts_.odx = {odx.substr(0, first), odx.substr(first + 1, second - first - 1),
                          odx.substr(second + 1)};
        }
        return std::move(facts_);
    }

private:
    std::string_view value(int key) const { return keys_.value(key); }
    std::size_t lineOf(int key) const { return keys_.lineOf(key); }
    // "PCall= is empty", or "no PCall= line" for a key the file lacks.
    std::string emptyKey(int key) const {
        return lineOf(key) == 0 ? "no " + keyText(key) + " line" : keyText(key) + " is empty";
    }

    // Needs a real first date and accepts a missing second one. Each early return leaves
    // contestDays unset, so the records' dates are then not compared with the contest days.
    void checkDates(int key) {
        const std::size_t line = lineOf(key);
        const std::string_view text = value(key);
        const std::size_t separator = text.find(';');
        const std::string_view first = text.substr(0, separator);
        const std::string_view second =
            separator == std::string_view::npos ? std::string_view() : text.substr(separator + 1);
        constexpr RobotAction refused = RobotAction::RefusesUpload;
        const auto noDay = [&](std::string_view which, std::string_view date) {
            findings_.error(line,
                            "the " + std::string(which) + " date of " + keyText(key) + ", " +
                                shown(date) + ", is not a real day YYYYMMDD",
                            refused);
        };
        if (text.empty()) {
            findings_.error(line, emptyKey(key), refused);
            return;
        }
        const std::optional<int> from = calendarDate(first);
        if (!from) {
            noDay("first", first);
            return;
        }
        // With one date the contest lasts that single day: "20240504" and "20240504;" both give
        // the same first and last day.
        std::optional<int> to = from;
        if (second.empty()) {
            findings_.warning(line, keyText(key) + " has no second date: the robot has only " +
                                        cut(first) + " to match the days of the QSOs with");
        } else {
            to = calendarDate(second);
            if (!to) {
                noDay("second", second);
                return;
            }
            // Equal dates pass, as a contest may begin and end on one day.
            if (*from > *to) {
                findings_.error(line, "the first date of " + keyText(key) + " is after the second",
                                refused);
                return;
            }
        }
        facts_.contestDays = {*from, *to};
    }

    void checkCall(int key) {
        if (!value(key).empty()) return;
        findings_.error(lineOf(key), emptyKey(key) + ": the robot cannot tell whose log it is");
    }

    // Letter case is forgiven: "jn79aa" is checked and kept as "JN79AA". Only a well-formed
    // locator sets the own fact, without which the points of the records are not measured.
    void checkOwnLocator(int key) {
        const std::string_view own = value(key);
        if (isWellFormedLocator(upper(own))) {
            const std::string locator = upper(own);
            facts_.own = OwnLocator{locator, DistanceMeter(locatorToGeoPoint(locator))};
        } else if (own.empty()) {
            findings_.error(
                lineOf(key),
                emptyKey(key) + ": the robot has no own locator to measure the QSOs from");
        } else {
            findings_.error(lineOf(key), keyText(key) + shown(own) +
                                             " is not a full locator of six characters: the robot "
                                             "cannot measure the QSOs from it");
        }
    }

    void checkSection(int key) {
        if (!value(key).empty()) return;
        findings_.error(lineOf(key),
                        emptyKey(key) + ": the robot cannot place the log in a section");
    }

    // Compares without regard to case and with "." read as ",": "1.3 ghz" becomes "1,3 GHZ", which
    // equals the upper-cased designation "1,3 GHz".
    void checkBand(int key) {
        const std::string_view band = value(key);
        std::string wanted = upper(band);
        std::replace(wanted.begin(), wanted.end(), '.', ',');
        for (const Band& known : bands()) {
            if (wanted != upper(known.designation)) continue;
            if (!known.czechRobotKnowsIt) {
                findings_.warning(lineOf(key),
                                  keyText(key) + cut(band) +
                                      ": the Czech robot does not know this band and refuses the "
                                      "file; other robots take it");
            }
            // The band is recognised, with or without the warning; the error after the loop is for
            // a value that matches no designation.
            return;
        }
        const std::string what = band.empty()
                                     ? emptyKey(key)
                                     : keyText(key) + shown(band) + " is not a band designation";
        findings_.error(lineOf(key), what + " (144 MHz, 432 MHz, 1,3 GHz, 10 GHz and so on)",
                        RobotAction::RefusesFile);
    }

    // An empty value passes without a finding; only a ";" or a blank is told.
    void checkHomeBbs(int key) {
        if (value(key).find_first_of("; ") == std::string_view::npos) return;
        findings_.warning(lineOf(key), keyText(key) +
                                           " holds a \";\" or a blank: the robot takes the whole "
                                           "value as the e-mail address");
    }

    // An empty power is accepted. A number with a W after it earns a warning, other text an error
    // that names the leading number, if there is one.
    void checkPower(int key) {
        const std::string_view power = value(key);
        if (power.empty() || isDecimalNumber(power)) return;
        // Watts written after the number are what the robot reads the number as.
        std::string_view number = power;
        const bool watts = number.ends_with('W') || number.ends_with('w');
        // "100 W" loses its W and then its blank, which leaves "100". "100kW" leaves "100k", which
        // is no number, so it falls through to the error with "100" as the leading number.
        if (watts) number.remove_suffix(1);
        while (number.ends_with(' ')) number.remove_suffix(1);
        if (watts && isDecimalNumber(number)) {
            findings_.warning(lineOf(key), keyText(key) + shown(power) +
                                               " carries its unit: the robot reads " + cut(number));
            return;
        }
        const std::string_view leading = leadingDecimal(power);
        findings_.error(lineOf(key),
                        keyText(key) + shown(power) + " is not a number: the robot reads " +
                            (leading.empty() ? std::string("no number from it")
                                             : "the leading number only, " + cut(leading) + " W"));
    }

    // Each broken part gets its own finding with its place counted from 1, and empty parts are
    // accepted: "33;;x" is told once, for value 3.
    void checkNumbers(int key) {
        // The parts between the ";"s one after the other: a value of millions of them is not
        // split into a list.
        std::string_view rest = value(key);
        for (std::size_t number = 1;; ++number) {
            // Without a further ";" the search gives npos, which min turns into the length of the
            // rest, so the last part ends where the text ends.
            const std::size_t end = std::min(rest.find(';'), rest.size());
            const std::string_view part = rest.substr(0, end);
            if (!part.empty() && !isDigits(part)) {
                findings_.error(lineOf(key),
                                "value " + std::to_string(number) + " of " + keyText(key) + ", " +
                                    shown(part) +
                                    ", is not a number: the robot cannot read the count");
            }
            // This must come before the cut below, which would otherwise remove one character more
            // than is left. A value ending in ";" leaves an empty rest and stops here on the next
            // round.
            if (end == rest.size()) return;
            rest.remove_prefix(end + 1);
        }
    }

    const HeaderKeys& keys_;
    Findings& findings_;
    HeaderFacts facts_;
};

}  // namespace

HeaderFacts checkHeaderValues(const HeaderKeys& keys, Findings& findings) {
    return HeaderCheck(keys, findings).run();
}

}  // namespace vhfedi::checking
