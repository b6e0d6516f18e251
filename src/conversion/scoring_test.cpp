// Locator coordinates, distances, the points of a QSO, the best DX and the average.
#include "conversion/scoring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "conversion/locator_geometry.h"
#include "textfiles/runtime_error.h"

namespace vhfedi {
namespace {

// The answers and the totals that one QSO after the other is scored with.
struct Scoring {
    StartAnswers answers;
    ConversionTotals totals;
    QsoScore score(const QsoRecord& record) {
        DistanceMeter meter(answers.ownPoint);
        return scoreQso(record, answers, meter, totals);
    }
};

Scoring runAt(const std::string& ownLocator, bool checkDistances = true) {
    Scoring run;
    run.answers.ownLocator = ownLocator;
    run.answers.ownPoint = locatorToGeoPoint(ownLocator.substr(0, 6));
    run.answers.checkDistances = checkDistances;
    return run;
}

QsoRecord qsoWith(const std::string& locator, const std::string& loggedPoints = "",
                  bool dupeMarked = false, const std::string& call = "OK1KHL     ") {
    QsoRecord record;
    record.call = call;
    record.locator = locator;
    record.loggedPoints = loggedPoints;
    record.dupeMarked = dupeMarked;
    return record;
}

TEST(LocatorToGeoPoint, CentreOfTheSubSquare) {
    struct Case {
        const char* locator;
        double longitude, latitude;
    } cases[] = {
        {"JO70AA", 14.0 + 1.0 / 24, 50.0 + 1.0 / 48},
        {"AA00AA", -180.0 + 1.0 / 24, -90.0 + 1.0 / 48},
        {"RR99XX", 180.0 - 1.0 / 24, 90.0 - 1.0 / 48},
        {"IO91WM", -2.0 + 22.5 / 12, 51.0 + 12.5 / 24},
        {"JO70AA12", 14.0 + 1.0 / 24, 50.0 + 1.0 / 48},                // only six characters count
        {"      ", -840.0 - 32 - 32.5 / 12, -420.0 - 16 - 32.5 / 24},  // blanks: no check
    };
    for (const Case& c : cases) {
        const GeoPoint p = locatorToGeoPoint(c.locator);
        EXPECT_NEAR(p.longitude, c.longitude, 1e-12) << c.locator;
        EXPECT_NEAR(p.latitude, c.latitude, 1e-12) << c.locator;
    }
}

TEST(ScoreQso, DistancePointsFromJO70AA) {
    struct Case {
        const char* locator;
        int points;
    } cases[] = {
        {"JO70AA", 1},
        {"JO70AB", 5},
        {"JO70BA", 6},
        {"JO60AA", 143},
        {"JN79XX", 137},
        {"IO91WM", 1008},
        {"KN04AA", 807},
        {"FN20AA", 6725},   // the arc tangent form still holds
                            // below a quarter circle
        {"QF56OD", 16113},  // beyond a quarter of the earth: EME to Australia
        {"AA00AA", 15573},
    };
    for (const Case& c : cases) {
        Scoring run = runAt("JO70AA");
        const QsoScore score = run.score(qsoWith(c.locator));
        EXPECT_EQ(score.points, c.points) << c.locator;
        EXPECT_TRUE(score.valid) << c.locator;
        EXPECT_EQ(score.remark, "      ") << c.locator;
        // --check scores a record by the same rule, without a run.
        DistanceMeter meter(locatorToGeoPoint("JO70AA"));
        EXPECT_EQ(pointsFor(meter, "JO70AA", c.locator), c.points) << c.locator;
    }
}

TEST(DistanceKm, EqualAndOppositePoints) {
    // For JJ11XX the cosine rounds a step above 1: still no distance, never NaN.
    const GeoPoint jj = locatorToGeoPoint("JJ11XX");
    EXPECT_EQ(distanceKm(jj, jj), 0.0);
    const GeoPoint jo = locatorToGeoPoint("JO70AA");
    EXPECT_LT(distanceKm(jo, jo), 0.001);
    // Half the circumference, with 111.2 km per degree of arc.
    const GeoPoint here{14.0, 50.0}, antipode{-166.0, -50.0};
    EXPECT_NEAR(distanceKm(here, antipode), 180 * 111.2, 0.01);
    // Exactly a quarter circle: c is zero (or a rounding step off it).
    EXPECT_NEAR(distanceKm(GeoPoint{0, 0}, GeoPoint{0, 90}), 90 * 111.2, 0.01);
}

// The meter keeps the terms of the formula, not its own arithmetic: every distance must equal
// distanceKm's to the last bit, as a changed bit can round a QSO's points the other way. Every
// longitude and latitude a sub-square centre can have, from own points in and off the grid
// (an own locator is not checked), each sub-square met twice so that the kept terms are used.
TEST(DistanceMeter, EqualsDistanceKmToTheLastBit) {
    for (const char* own : {"JO70AA", "AA00AA", "RR99XX", "JJ11XX", "IO91WM", "ZZ99ZZ"}) {
        const GeoPoint from = locatorToGeoPoint(own);
        DistanceMeter meter(from);
        std::size_t compared = 0;
        for (int pass = 0; pass < 2; ++pass) {
            for (char field = 'A'; field <= 'R'; ++field) {
                for (char square = '0'; square <= '9'; ++square) {
                    for (char sub = 'A'; sub <= 'X'; ++sub) {
                        // The longitude and the latitude run through their values apart.
                        const char other = static_cast<char>('A' + (field + sub) % 18);
                        for (const std::string& locator :
                             {std::string{field, other, square, '5', sub, 'L'},
                              std::string{other, field, '4', square, 'M', sub}}) {
                            const double expected = distanceKm(from, locatorToGeoPoint(locator));
                            const double got = meter.kmTo(locator);
                            ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
                                << own << " to " << locator << ": " << got << " / " << expected;
                            ++compared;
                        }
                    }
                }
            }
        }
        EXPECT_EQ(compared, 2u * 2 * 18 * 10 * 24);
    }
}

TEST(ScoreQso, RulesBeforeAndAfterTheDistance) {
    struct Case {
        const char* name;
        const char* own;
        bool checkDistances;
        QsoRecord qso;
        int points;
        bool valid;
        const char* remark;
    } cases[] = {
        {"dupe mark wins over a good locator", "JO70AA", true, qsoWith("JO60AA", "143", true), 0,
         false, "*DUPE*"},
        {"dupe mark wins over logged points", "JO70AA", false, qsoWith("JO60AA", "143", true), 0,
         false, "*DUPE*"},
        {"short locator", "JO70AA", true, qsoWith("JO6", "143"), 0, false, "      "},
        {"no locator, measured", "JO70AA", true, qsoWith("      "), 0, false, "      "},
        {"no locator, logged", "JO70AA", false, qsoWith("      ", "900"), 0, false, "      "},
        {"four characters", "JO70AA", true, qsoWith("JO70"), 0, false, "      "},
        {"off the map, measured", "JO70AA", true, qsoWith("ZZ99ZZ"), 0, false, "      "},
        {"off the map, logged", "JO70AA", false, qsoWith("ZZ99ZZ", "900"), 0, false, "      "},
        {"digits in letter places", "JO70AA", false, qsoWith("JO7011", "50"), 0, false, "      "},
        {"logged points", "JO70AA", false, qsoWith("JO60AA", " 123"), 123, true, "      "},
        {"empty logged points", "JO70AA", false, qsoWith("JO60AA", ""), 0, true, "      "},
        {"logged halves to even", "JO70AA", false, qsoWith("JO60AA", "12.5"), 12, true, "      "},
        {"own square counts 1 over logged points", "JO70AA", false, qsoWith("JO70AA", "50"), 1,
         true, "      "},
        {"longer own locator never equals", "JO70AA12", true, qsoWith("JO70AA"), 0, true, "      "},
        {"cosine above 1 in the own square", "JJ11XX12", true, qsoWith("JJ11XX"), 0, true,
         "      "},
    };
    for (const Case& c : cases) {
        Scoring run = runAt(c.own, c.checkDistances);
        const QsoScore score = run.score(c.qso);
        EXPECT_EQ(score.points, c.points) << c.name;
        EXPECT_EQ(score.valid, c.valid) << c.name;
        EXPECT_EQ(score.remark, c.remark) << c.name;
        EXPECT_EQ(run.totals.validCount, c.valid ? 1 : 0) << c.name;
    }
}

// A locator longer than its six characters cannot reach the scoring: the record refuses it.
TEST(ScoreQso, LongLocatorNeverReachesTheScoring) {
    QsoRecord record;
    EXPECT_THROW(record.locator = "JO60AAB", std::length_error);
    EXPECT_EQ(record.locator, "");
}

TEST(IsWellFormedLocator, EdgesOfEachCharacterRange) {
    struct Case {
        const char* locator;
        bool wellFormed;
    } cases[] = {
        {"AR09AX", true},  {"JO70AA", true},   {"RA90XA", true},  {"AS00AA", false},
        {"SA00AA", false}, {"AA0AAA", false},  {"AAA0AA", false}, {"AA00AY", false},
        {"AA00YA", false}, {"JO70A ", false},  {"      ", false}, {"JO70", false},
        {"ZZ99ZZ", false}, {"JO70AA1", false}, {"jo70aa", false}, {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isWellFormedLocator(c.locator), c.wellFormed) << c.locator;
}

TEST(ScoreQso, MalformedLocatorsNeverBecomeTheOdx) {
    for (const bool measured : {true, false}) {
        Scoring run = runAt("JO70AA", measured);
        run.score(qsoWith("JO60AA", "143", false, "OK1AAA     "));
        for (const char* locator : {"      ", "ZZ99ZZ", "JO70", "AA0AAA"}) {
            EXPECT_EQ(run.score(qsoWith(locator, "9000", false, "OK9BAD     ")).points, 0);
        }
        EXPECT_EQ(run.totals.odxCall, "OK1AAA     ") << measured;
        EXPECT_EQ(run.totals.odxPoints, 143) << measured;
        EXPECT_EQ(run.totals.validCount, 1) << measured;
    }
}

TEST(ScoreQso, LoggedPointsBeyondSixteenBitsAreAnOverflow) {
    Scoring run = runAt("JO70AA", false);
    try {
        run.score(qsoWith("JO60AA", "9E99"));
        FAIL() << "no overflow";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.code(), kOverflow);
    }
}

TEST(ScoreQso, BestDxIsTheFirstWithTheHighestPoints) {
    Scoring run = runAt("JO70AA", false);
    run.score(qsoWith("JO60AA", "100", false, "OK1AAA     "));
    run.score(qsoWith("JO60AB", "900", true, "OK1DUP     "));  // dupe: never the best DX
    run.score(qsoWith("JO6", "900", false, "OK1SHT     "));    // unscored: never either
    run.score(qsoWith("JN79XX", "300", false, "OK1BBB     "));
    run.score(qsoWith("JN79AA", "300", false, "OK1CCC     "));  // equal: the earlier stays
    EXPECT_EQ(run.totals.odxPoints, 300);
    EXPECT_EQ(run.totals.odxCall, "OK1BBB     ");
    EXPECT_EQ(run.totals.odxLocator, "JN79XX");
    EXPECT_EQ(run.totals.validCount, 3);
}

TEST(ScoreQso, NoPointsLeaveTheBestDxEmpty) {
    Scoring run = runAt("JO70AA", false);
    run.score(qsoWith("JO60AA", "0"));
    run.score(qsoWith("JO60AA", "-5"));
    EXPECT_EQ(run.totals.odxPoints, 0);
    EXPECT_EQ(run.totals.odxCall, "");
    EXPECT_EQ(run.totals.odxLocator, "");
}

TEST(AveragePoints, RoundsHalvesToEven) {
    struct Case {
        std::int64_t total, valid;
        int average;
    } cases[] = {
        {101, 2, 50},
        {103, 2, 52},
        {100, 3, 33},
        {200, 3, 67},
        {0, 0, 0},
        {-7, 2, -4},
        {3'000'000'000LL, 1'000'000, 3000},  // far past what single precision holds exactly
    };
    for (const Case& c : cases) {
        ConversionTotals totals;
        totals.totalPoints = c.total;
        totals.validCount = c.valid;
        EXPECT_EQ(averagePoints(totals), c.average) << c.total << " / " << c.valid;
    }
}

TEST(AddPoints, TotalsStayExact) {
    ConversionTotals totals;
    totals.totalPoints = 16'777'216;  // 2^24: single precision would lose the next point
    addPoints(totals, 1);
    addPoints(totals, -3);
    EXPECT_EQ(totals.totalPoints, 16'777'214);
    EXPECT_EQ(totals.pagePoints, -2);
}

}  // namespace
}  // namespace vhfedi
