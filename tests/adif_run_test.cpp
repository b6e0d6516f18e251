// The built binary reading an ADIF log: the same QSOs as <name>.dat and as <name>.adi give the
// same files byte for byte, for a file laid out as a logger exports it and for a log of two bands
// taken a band at a time; the ADIF run takes one key fewer, since its distances are always
// measured. Also the log that holds no <EOR> and the line of the records skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/adif_records.h"
#include "support/binary_run.h"
#include "support/files.h"
#include "support/n6tr_lines.h"

namespace vhfedi {
namespace {

namespace fs = std::filesystem;
using testing::adifField;
using testing::adifRecord;
using testing::filesIn;
using testing::N6trQso;
using testing::readFile;
using testing::RunOptions;
using testing::RunResult;
using testing::sampleKeys;
using testing::TempDir;
using testing::writeFile;

// The QSOs of a contest in time order over two days, on 144 MHz and, when `twoBands`, on 432
// MHz too; calls worked again on a band carry the logger's dupe mark, as the ADIF reader sets it.
// Among them a short grid and no grid, each also on a dupe, four-digit and zero-led serials.
std::vector<N6trQso> contestQsos(bool twoBands) {
    struct Row {
        const char* band;
        const char* mode;
        const char* day;
        const char* time;
        const char* call;
        const char* sent;
        const char* received;
        const char* locator;
    };
    const std::vector<Row> rows = {
        {"2", "SSB", "06", "1402", "OK1KPA", "59", "59", "JO70IF"},
        {"2", "SSB", "06", "1404", "OK1DOY", "59", "59", "JO70FN"},
        {"2", "CW", "06", "1407", "DL0GTH", "599", "599", "JO50VP"},
        {"432", "SSB", "06", "1410", "OK1KPA", "59", "59", "JO70IF"},
        {"2", "SSB", "06", "1411", "OK2KKW", "59", "57", "JN89AU"},
        {"2", "SSB", "06", "1415", "OK1KRA", "59", "57", "JO70"},
        {"2", "SSB", "06", "1420", "OK1KRA", "59", "57", "JO70"},
        {"2", "CW", "06", "1433", "SP6KBL", "599", "579", ""},
        {"432", "SSB", "06", "1436", "OK1DOY", "59", "59", "JO70FN"},
        {"2", "CW", "06", "1440", "SP6KBL", "599", "579", ""},
        {"2", "SSB", "06", "2359", "OE3XUA", "59", "55", "JN88EF"},
        {"2", "SSB", "07", "0003", "OK1KPA", "59", "59", "JO70IF"},
        {"432", "SSB", "07", "0912", "OK1VMS", "55", "57", "JO60RN"},
        {"2", "CW", "07", "1001", "9A2AE", "599", "599", "JN75XS"},
        {"2", "SSB", "07", "1358", "OK1VMS", "59", "59", "JO60RN"},
    };
    std::vector<N6trQso> qsos;
    std::set<std::pair<std::string, std::string>> worked;
    int serial[2] = {0, 995};
    for (const Row& row : rows) {
        const bool uhf = std::string(row.band) == "432";
        if (uhf && !twoBands) continue;
        N6trQso qso;
        qso.band = row.band;
        qso.mode = row.mode;
        qso.day = row.day;
        qso.month = "Jul";
        qso.year = "24";
        qso.hour = std::string(row.time).substr(0, 2);
        qso.minute = std::string(row.time).substr(2, 2);
        qso.sentSerial = std::to_string(++serial[uhf ? 1 : 0]);
        qso.call = row.call;
        qso.sentReport = row.sent;
        qso.receivedReport = row.received;
        qso.receivedSerial = std::to_string(static_cast<int>(qsos.size()) * 7 + 3);
        qso.locator = row.locator;
        // The logger writes the points on every QSO line, 0 on a dupe; the runs measure the
        // distances instead.
        qso.points = "1";
        if (!worked.insert({row.band, row.call}).second) {
            qso.dupeMark = "*DUPE*";
            qso.points = "0";
        }
        qsos.push_back(qso);
    }
    return qsos;
}

std::string datLog(const std::string& title, const std::vector<N6trQso>& qsos) {
    std::string log = title + "\r\n   Band   Date    Time  QSO#  Call worked\r\n\r\n";
    for (const N6trQso& qso : qsos) log += testing::n6trLine(qso) + "\r\n";
    return log;
}

// Field names in lower case, as some loggers write them; the data as they are.
std::string lowerCaseTags(std::string text) {
    bool inTag = false;
    for (char& c : text) {
        if (c == '<') inTag = true;
        if (c == ':' || c == '>') inTag = false;
        if (inTag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// The QSOs as a logger exports them: a line of header text, the version and the program, the
// records newest first, one field a line in lower case, the contest named in each record.
std::string adifLog(const std::string& contest, const std::vector<N6trQso>& qsos) {
    std::string log = "ADIF export of the station's log\r\n" + adifField("adif_ver", "3.1.4") +
                      "\r\n" + adifField("programid", "WSJT-X") + "\r\n<eoh>\r\n\r\n";
    for (auto at = qsos.rbegin(); at != qsos.rend(); ++at) {
        log += lowerCaseTags(adifField("CONTEST_ID", contest) + "\r\n" + adifRecord(*at));
    }
    return log;
}

// The keys of a whole first run: the sample's, with a log name of its own and, for an ADIF log,
// no answer to the distance question.
std::string firstRunKeys(const std::string& name, bool adif) {
    const std::string rest = sampleKeys().substr(testing::kSampleStartKeys.size());
    return name + "\rJO70EC\r" + (adif ? "A" : "AA") + rest;
}

// A run in `folder`; its files are then compared with those of the other log's run.
RunResult runIn(const fs::path& folder, const std::string& keys,
                std::vector<std::string> arguments = {}) {
    RunOptions options;
    options.folder = folder;
    options.arguments = std::move(arguments);
    return testing::runBinary(keys, options);
}

// Every file of the two folders but the logs themselves, byte for byte.
void expectSameFiles(const fs::path& datFolder, const fs::path& adifFolder) {
    std::set<std::string> datFiles = filesIn(datFolder);
    std::set<std::string> adifFiles = filesIn(adifFolder);
    datFiles.erase("pd2024.dat");
    adifFiles.erase("pd2024.adi");
    EXPECT_EQ(datFiles, adifFiles);
    for (const std::string& name : datFiles) {
        EXPECT_EQ(readFile(datFolder / name), readFile(adifFolder / name)) << name;
    }
}

TEST(AdifRun, SameFilesAsTheDatOfTheSameQsos) {
    TempDir dir;
    const std::vector<N6trQso> qsos = contestQsos(false);
    fs::create_directories("dat");
    fs::create_directories("adif");
    writeFile("dat/pd2024.dat", datLog("PD-2024", qsos));
    writeFile("adif/pd2024.adi", adifLog("\"PD-2024\", 144 MHz", qsos));

    const RunResult dat = runIn("dat", firstRunKeys("pd2024", false));
    const RunResult adif = runIn("adif", firstRunKeys("pd2024", true));
    EXPECT_EQ(dat.status, 0) << dat.errors;
    EXPECT_EQ(adif.status, 0) << adif.errors;
    EXPECT_EQ(adif.errors, dat.errors);
    EXPECT_NE(dat.screen.find("KONTROLOVAT VZDALENOSTI?"), std::string::npos);
    EXPECT_EQ(adif.screen.find("KONTROLOVAT VZDALENOSTI?"), std::string::npos);
    for (const char* file : {"pd2024.log", "pd2024.asc", "pd2024.abc", "reg1test.dat"}) {
        EXPECT_TRUE(fs::exists(fs::path("adif") / file)) << file;
    }
    // A dupe's short grid and a missing one are in the .log as the .dat's lines give them.
    EXPECT_NE(readFile("adif/pd2024.log").find("OK1KRA"), std::string::npos);
    expectSameFiles("dat", "adif");
}

// Two bands, each taken with --band: the second band's page starts from the first one's.
TEST(AdifRun, SameFilesForEachBandOfTwo) {
    TempDir dir;
    const std::vector<N6trQso> qsos = contestQsos(true);
    fs::create_directories("dat");
    fs::create_directories("adif");
    // No contest named: the title is the log's name in capitals.
    writeFile("dat/pd2024.dat", datLog("PD2024", qsos));
    writeFile("adif/pd2024.adi", adifLog("", qsos));
    // The edit question, every field and the confirmation taken with A, the remarks kept.
    const std::string takeAll = std::string(48, 'A') + "\r\r";
    for (const char* folder : {"dat", "adif"}) {
        const bool adif = std::string(folder) == "adif";
        const RunResult first = runIn(folder, firstRunKeys("pd2024", adif), {"--band", "144"});
        EXPECT_EQ(first.status, 0) << folder << first.errors;
        const RunResult second =
            runIn(folder, "pd2024\rJO70EC\r" + std::string(adif ? "A" : "AA") + "A" + takeAll,
                  {"--band", "432"});
        EXPECT_EQ(second.status, 0) << folder << second.errors;
        EXPECT_EQ(second.errors,
                  "vhfedi: wrote OK1ABC-432.edi (3 QSOs, 162 points), pd2024-432.log, "
                  "pd2024-432.asc, pd2024-432.abc\n")
            << folder;
    }
    // Each band's file as the checker judges it: no error.
    const RunResult check = runIn("adif", "", {"--check", "OK1ABC-144.edi", "OK1ABC-432.edi"});
    EXPECT_EQ(check.status, 0) << check.screen << check.errors;
    expectSameFiles("dat", "adif");
}

TEST(AdifRun, LogWithoutEorEndsAsADataError) {
    TempDir dir;
    writeFile("pd2024.adi", "<adif_ver:5>3.1.4<eoh><call:6>OK1KPA");
    const RunResult run = testing::runBinary("pd2024\rJO70EC\rA ");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, "vhfedi: pd2024.adi: not an ADIF file: it holds no <EOR>\n");
    EXPECT_NE(run.screen.find("Hit any key to return to system"), std::string::npos);
    EXPECT_FALSE(fs::exists("pd2024.log"));
}

// The line of the skipped records comes after the run's own lines, the notice of a log of
// several bands last.
TEST(AdifRun, SkippedRecordsToldBeforeTheNotice) {
    TempDir dir;
    std::string log = adifLog("PD", contestQsos(true));
    log += "<CALL:0><QSO_DATE:8>20240707<EOR>\r\n<CALL:5>OK1AB<BAND:2>4m<EOR>\r\n<CALL:3>OK1";
    writeFile("pd2024.adi", log);
    // Declined at the question on a log of several bands.
    const RunResult run = testing::runBinary("pd2024\rJO70EC\rAN");
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.errors,
              "vhfedi: ended before the title page; wrote pd2024.log, pd2024.asc, pd2024.abc\n"
              "vhfedi: pd2024.adi: 3 ADIF records skipped; the first, record 16: no CALL\n"
              "vhfedi: the log holds QSOs on 2 bands (144: 12, 432: 3); an EDI file is for one "
              "band: run vhfedi --band 144 and vhfedi --band 432\n");
}

// The first of <name>.dat, <name>.adi and <name>.adif that is there is the log; a reply with the
// ADIF extension names that file; none: the .dat is missing, as before.
TEST(AdifRun, WhichFileIsTheLog) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::string reply;
        int status;
        std::string errorStart;
    } cases[] = {
        {"the .dat first", {"pd.dat", "pd.adi"}, "pd", 3, "vhfedi: standard input ended"},
        {"then .adi", {"pd.adi", "pd.adif"}, "pd", 3, "vhfedi: standard input ended"},
        {"then .adif", {"pd.adif"}, "pd", 3, "vhfedi: standard input ended"},
        {"named in any case", {"pd.dat", "pd.ADIF"}, "pd.ADIF", 3, "vhfedi: standard input ended"},
        {"none", {}, "pd", 1, "vhfedi: pd.dat: No such file or directory"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // The keys end at the first title field, or at the fatal report of a missing log.
        const std::vector<N6trQso> qsos = contestQsos(false);
        for (const std::string& file : c.files) {
            writeFile(file, file.ends_with(".dat") ? datLog("PD", qsos) : adifLog("PD", qsos));
        }
        const bool adif =
            c.reply.ends_with("ADIF") || (c.files.size() > 0 && c.files[0] != "pd.dat");
        // The .dat asks the distance question; an ADIF log does not.
        const RunResult run = testing::runBinary(c.reply + "\rJO70EC\r" + (adif ? "A" : "AA"));
        EXPECT_EQ(run.status, c.status) << c.name << run.errors;
        EXPECT_TRUE(run.errors.starts_with(c.errorStart)) << c.name << run.errors;
        EXPECT_EQ(run.screen.find("KONTROLOVAT VZDALENOSTI?") == std::string::npos, adif) << c.name;
    }
}

}  // namespace
}  // namespace vhfedi
