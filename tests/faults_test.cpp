// The built binary through the piped console with files that are not plain files and hostile
// input: how each run ends, what the screen shows, and what is left on disk.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/binary_run.h"
#include "support/files.h"
#include "textfiles/channels.h"
#include "titlepage/catalogue.h"

namespace vhfedi {
namespace {

namespace fs = std::filesystem;
using testing::filesIn;
using testing::kSampleExpected;
using testing::kSampleStartKeys;
using testing::kSourceDir;
using testing::readFile;
using testing::sampleKeys;
using testing::TempDir;
using testing::writeFile;

const std::string kFatalEnd = "Hit any key to return to system\n";
const std::string kRefused = "byl zadan nepovoleny znak!";
const std::string kEditQuestion = "Chcete upravit obsah titulni strany? (A/N)";
const std::string kHeaderDone = "TITULNI LIST VE FORMATU EDI USPESNE VYTVOREN";
const std::string kRecordsDone = "DENIK ZE ZAVODU USPESNE PREVEDEN DO FORMATU EDI";

// The keys of the bundled sample: the start dialogue, then the title page and the remarks.
std::string titleKeys() {
    return sampleKeys().substr(kSampleStartKeys.size());
}
// The sample's title page keys for a log without its QSOs: the offered QSO count and points are
// declined and the sample's typed instead, and the dates, the band and the ODX, which such a log
// has none of, are typed.
std::string titleKeysTypingTheLogsFigures() {
    std::string keys = titleKeys();
    const auto replace = [&](const std::string& from, const std::string& to) {
        const auto at = keys.find(from);
        if (at == std::string::npos) throw std::runtime_error("sample.keys changed: " + from);
        keys.replace(at, from.size(), to);
    };
    replace("Polni den 2024\rAAA", "Polni den 2024\rA20240706\rA20240707\rA");
    replace("single\rAA", "single\rA144 MHz\rA");
    replace("849\rAA\rAA", "849\rAN61\rA\rAN11076\rA");
    replace("11076\rAAAAPrvni", "11076\rA9A1CAL\rAJN95GR\rA577\rAPrvni");
    return keys;
}

// What a sound run of the sample writes, by file name.
std::string expected(const std::string& name) {
    static const std::map<std::string, std::string> files{{"sample.log", "expected.log"},
                                                          {"sample.asc", "expected.asc"},
                                                          {"sample.abc", "expected.abc"},
                                                          {"reg1test.dat", "expected.reg1test.dat"},
                                                          {"OK1ABC.edi", "expected.edi"}};
    return readFile(kSampleExpected / files.at(name));
}
std::string sampleLog() {
    return readFile(kSourceDir / "examples" / "sample.dat");
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

using Result = testing::RunResult;

// Every run here may meet input that never ends: its memory is limited.
testing::RunOptions limited() {
    testing::RunOptions options;
    options.memoryLimit = std::size_t{2} << 30;
    return options;
}

Result runWithKeys(const std::string& keys) {
    return testing::runBinary(keys, limited());
}

// The end of a transcript, for a failure message.
std::string lastLines(const std::string& screen) {
    return screen.size() > 1500 ? "..." + screen.substr(screen.size() - 1500) : screen;
}

// Every byte of the transcript is text: what the files or the keys hold of control and 8-bit
// characters shows as placeholders.
void expectPlainTranscript(const std::string& screen) {
    const auto bad = std::find_if(screen.begin(), screen.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 32 && byte != '\n') || byte >= 127;
    });
    EXPECT_EQ(bad, screen.end()) << "byte " << int(static_cast<unsigned char>(*bad))
                                 << " at offset " << (bad - screen.begin());
}

// The texts appear on the screen in this order.
void expectShownInOrder(const std::string& screen, const std::vector<std::string>& texts) {
    std::size_t from = 0;
    for (const std::string& text : texts) {
        const auto at = screen.find(text, from);
        ASSERT_NE(at, std::string::npos) << "not shown (in order): " << text << "\n"
                                         << screen.substr(from, 1500);
        from = at + text.size();
    }
}

std::size_t timesShown(const std::string& screen, const std::string& text) {
    std::size_t count = 0;
    for (auto at = screen.find(text); at != std::string::npos; at = screen.find(text, at + 1)) {
        ++count;
    }
    return count;
}

// ---- Files that are not plain files: one file of the run at a time is a device, a FIFO, a
// socket or a folder. None is waited for, written or read: the run ends at once with the report
// of the access error, whichever step opens it, and stderr names it.

// What stands in the place of a file.
enum class NotPlain { Device, Fifo, Socket, Folder };

const NotPlain kNotPlainKinds[] = {NotPlain::Device, NotPlain::Fifo, NotPlain::Socket,
                                   NotPlain::Folder};

std::string nameOf(NotPlain kind) {
    switch (kind) {
        case NotPlain::Device:
            return "a device";
        case NotPlain::Fifo:
            return "a FIFO";
        case NotPlain::Socket:
            return "a socket";
        case NotPlain::Folder:
            return "a folder";
    }
    return {};
}

void makeNotPlain(NotPlain kind, const fs::path& name) {
    fs::remove(name);
    switch (kind) {
        case NotPlain::Device:
            fs::create_symlink("/dev/full", name);
            break;
        case NotPlain::Fifo:
            ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0);
            break;
        case NotPlain::Socket: {
            // The socket file stays when its descriptor is closed; an open of it gives ENXIO.
            const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            ASSERT_LT(name.string().size(), sizeof address.sun_path);
            std::strcpy(address.sun_path, name.c_str());
            ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address),
                      0);
            ::close(socket);
            break;
        }
        case NotPlain::Folder:
            fs::create_directory(name);
            break;
    }
}

bool isNotPlain(NotPlain kind, const fs::path& name) {
    const fs::file_status status = fs::symlink_status(name);
    switch (kind) {
        case NotPlain::Device:
            return fs::is_symlink(status);
        case NotPlain::Fifo:
            return fs::is_fifo(status);
        case NotPlain::Socket:
            return fs::is_socket(status);
        case NotPlain::Folder:
            return fs::is_directory(status);
    }
    return false;
}

struct NotPlainFile {
    std::string name;
    std::string file;                           // the file that is not a plain file
    std::map<std::string, std::string> before;  // files left by an earlier run
    std::string madeOnceShown;    // empty: made before the run; else while this question waits
    std::string keysAfterStart;   // the keys after the start dialogue
    std::string screenBefore;     // the screen's last lines before the report
    std::set<std::string> files;  // every file in the folder afterwards
    std::set<std::string> sound;  // files that hold what a sound run writes
};

std::vector<NotPlainFile> notPlainFiles() {
    // The last serial of the conversion and the line end on its cleared screen: nothing is shown
    // between the conversion and the report.
    const std::string afterConversion = "062\n\n";
    const std::set<std::string> converted{"sample.dat", "sample.log", "sample.asc", "sample.abc"};
    auto with = [&](std::set<std::string> names, std::initializer_list<std::string> more) {
        names.insert(more);
        return names;
    };
    return {
        // Refused when the conversion opens it, before a QSO is read.
        {"Log", "sample.log", {}, "", titleKeys(), "VERZE 2.0\n", {"sample.dat", "sample.log"}, {}},
        {"ExchangeFile",
         "sample.asc",
         {},
         "",
         titleKeys(),
         "VERZE 2.0\n",
         {"sample.dat", "sample.log", "sample.asc"},
         {}},
        // Refused when the conversion has read the log.
        {"DupeSheet",
         "sample.abc",
         {},
         "",
         titleKeys(),
         afterConversion,
         converted,
         {"sample.log", "sample.asc"}},
        // Refused before the backup is touched.
        {"WorkingFileBeforeTheRun",
         "reg1test.dat",
         {{"reg1test.bak", "earlier backup\r\n"}},
         "",
         titleKeys(),
         afterConversion,
         with(converted, {"reg1test.dat", "reg1test.bak"}),
         {"sample.log", "sample.asc", "sample.abc"}},
        // Made while the edit question waits, after the backup took the working file: the new
        // working file is refused before its first value.
        {"WorkingFileDuringTheRun",
         "reg1test.dat",
         {{"reg1test.dat", expected("reg1test.dat")}},
         kEditQuestion,
         "N" + titleKeys(),
         kEditQuestion + "\n",
         with(converted, {"reg1test.dat", "reg1test.bak"}),
         {"sample.log", "sample.asc", "sample.abc"}},
        // The new backup's temporary file: the working file and the old backup stay as the
        // earlier run left them.
        {"Backup",
         "reg1test.bak.tmp",
         {{"reg1test.dat", expected("reg1test.dat")}, {"reg1test.bak", "earlier backup\r\n"}},
         "",
         titleKeys(),
         afterConversion,
         with(converted, {"reg1test.dat", "reg1test.bak", "reg1test.bak.tmp"}),
         {"sample.log", "sample.asc", "sample.abc", "reg1test.dat"}},
        {"EdiFile",
         "OK1ABC.edi",
         {},
         "",
         titleKeys(),
         "\nKOMENTAR USPESNE VYTVOREN\n",
         with(converted, {"reg1test.dat", "OK1ABC.edi"}),
         {"sample.log", "sample.asc", "sample.abc", "reg1test.dat"}},
    };
}

void PrintTo(const NotPlainFile& file, std::ostream* out) {
    *out << file.file << (file.madeOnceShown.empty() ? "" : " (made during the run)");
}

class NotPlainFiles : public ::testing::TestWithParam<NotPlainFile> {};

TEST_P(NotPlainFiles, EndTheRunAtOnceAndLeaveTheOtherFiles) {
    const NotPlainFile& file = GetParam();
    for (const NotPlain kind : kNotPlainKinds) {
        if (kind == NotPlain::Device && !fs::exists("/dev/full")) continue;
        SCOPED_TRACE(nameOf(kind));
        TempDir dir;
        writeFile("sample.dat", sampleLog());
        for (const auto& [name, content] : file.before) writeFile(name, content);
        testing::RunOptions options = limited();
        // An open that waits would hold the run for good.
        options.deadline = std::chrono::seconds(10);
        testing::BinaryRun run(options);
        if (file.madeOnceShown.empty()) makeNotPlain(kind, file.file);
        run.send(kSampleStartKeys);
        if (!file.madeOnceShown.empty()) {
            ASSERT_TRUE(run.waitFor(file.madeOnceShown));
            makeNotPlain(kind, file.file);
        }
        run.send(file.keysAfterStart);
        const Result result = run.finish();

        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.errors,
                  "vhfedi: " + file.file + ": " +
                      (kind == NotPlain::Folder ? "Is a directory" : "Not a plain file") + "\n");
        EXPECT_TRUE(
            result.screen.ends_with(file.screenBefore + "Path/File access error\n" + kFatalEnd))
            << lastLines(result.screen);
        EXPECT_EQ(result.screen.find(kHeaderDone), std::string::npos);
        EXPECT_EQ(result.screen.find(kRecordsDone), std::string::npos);
        expectPlainTranscript(result.screen);
        EXPECT_TRUE(isNotPlain(kind, file.file));
        EXPECT_EQ(filesIn(dir.path()), file.files);
        for (const std::string& name : file.sound) {
            EXPECT_EQ(readFile(name), expected(name)) << name;
        }
        for (const auto& [name, content] : file.before) {
            if (name != file.file) {
                EXPECT_EQ(readFile(name), content) << name;
            }
        }
        if (!file.madeOnceShown.empty()) {
            EXPECT_EQ(readFile("reg1test.bak"), expected("reg1test.dat"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AtEveryStep, NotPlainFiles, ::testing::ValuesIn(notPlainFiles()),
                         [](const auto& info) { return info.param.name; });

// ---- A signal to a scripted run: its keys are read at once, and the conversion of a long log
// asks for none.

TEST(ScriptedRun, ASignalDuringTheConversionEndsTheRunAfterIt) {
    TempDir dir;
    const std::string sample = sampleLog();
    std::string log = sample.substr(0, sample.find("\r\n  2SSB") + 2);
    std::vector<std::string> qsos;
    for (auto at = log.size(); at < sample.size();) {
        const auto end = sample.find("\r\n", at) + 2;
        const std::string line = sample.substr(at, end - at);
        if (line.find("-Jul-24") != std::string::npos) qsos.push_back(line);
        at = end;
    }
    constexpr std::size_t kQsos = 100'000;
    for (std::size_t i = 0; i < kQsos; ++i) log += qsos[i % qsos.size()];
    writeFile("long.dat", log);
    testing::BinaryRun run(limited());
    run.send("long" + sampleKeys().substr(6));
    // The screen shows the first QSOs converted: every key has been read by now.
    ASSERT_TRUE(run.waitFor("konvertuje se qso"));
    run.signal(SIGTERM);
    const Result result = run.finish();
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 128 + SIGTERM);
    // The title page never started: no working file holds anything to go on from.
    EXPECT_EQ(result.errors,
              "vhfedi: interrupted by a signal\nvhfedi: ended before the title page; wrote "
              "long.log, long.asc, long.abc\n");
    EXPECT_EQ(filesIn(dir.path()),
              (std::set<std::string>{"long.dat", "long.log", "long.asc", "long.abc"}));
    EXPECT_EQ(testing::crlfLines(readFile("long.asc")).size(), kQsos);
}

// ---- Bad input: hostile logs, base names and title page values.

struct BadInput {
    std::string name;
    std::string what;
    std::function<void()> setUp;  // the files of the folder before the run
    std::string keys;
    int status;
    std::vector<std::string> shown;  // texts on the screen, in this order
    std::function<void(const Result&)> check;
    bool manyBands = false;  // stderr tells that the log holds more than one band
};

// The sample's files where a sound run leaves them, with the same text replaced in each.
void expectSampleFiles(const fs::path& folder, const std::string& base,
                       const std::vector<std::string>& names, const std::string& from = "",
                       const std::string& to = "") {
    for (const std::string& name : names) {
        const std::string written = name.starts_with("sample.") ? base + name.substr(6) : name;
        std::string want = expected(name);
        if (!from.empty()) want = replaced(want, from, to);
        EXPECT_EQ(readFile(folder / written), want) << written;
    }
}

const std::vector<std::string> kAllSampleFiles{"sample.log", "sample.asc", "sample.abc",
                                               "reg1test.dat", "OK1ABC.edi"};

// The EDI file of a log that yields no QSO: the sample's header and remarks, no records.
// The sample's EDI file up to its records section, which declares no record.
std::string ediWithoutRecords() {
    const std::string edi = expected("OK1ABC.edi");
    return edi.substr(0, edi.find("[QSORecords;")) + "[QSORecords;0]\r\n";
}

std::string binaryNoise() {
    std::mt19937 random(6);
    std::string noise(kFileBlockSize, '\0');
    for (char& c : noise) {
        c = static_cast<char>(random() % 255);
        if (c == 26) c = 'Z';  // Ctrl-Z would end the file within its first few hundred bytes
    }
    return noise;
}

// The sample's working file with some values doctored.
std::string doctoredWorkingFile(const std::map<int, std::string>& values) {
    std::string doctored;
    int line = 1;
    for (const std::string& text : testing::crlfLines(expected("reg1test.dat"))) {
        const auto value = values.find(line++);
        doctored += (value == values.end() ? text : value->second) + "\r\n";
    }
    return doctored;
}

// Edit mode over the sample's 48 values: each confirmed as it stands, or typed anew where its
// old value is refused.
std::string editKeys(const std::map<int, std::string>& typed) {
    std::string keys = kSampleStartKeys + "A";
    for (int field = 1; field <= kTitleValueCount; ++field) {
        const auto value = typed.find(field);
        keys += value == typed.end() ? "A" : value->second + "\rA";
    }
    return keys + "\r\r";
}

std::vector<BadInput> badInputs() {
    const std::string log = sampleLog();
    const std::string longText(1 << 20, 'x');
    const std::map<int, std::string> doctored{{1, "Polni \x1b[2Jden 2024"},
                                              {4, "OK1ABC/P\a"},
                                              {7, "Milesovka\f"},
                                              {12, std::string("Jan\tNovak\0", 10)},
                                              {13, "OK1ABC\xff"}};
    const std::string doctoredFile = doctoredWorkingFile(doctored);
    const std::string cutWorkingFile = doctoredWorkingFile({{21, "\x1aok1abc@example.cz"}});
    return {
        {"NulBytes",
         "NUL bytes in a call and a line of them",
         [=] {
             writeFile("sample.dat", replaced(replaced(log, "OK1KPA", std::string("OK\0KPA", 6)),
                                              "\r\n\r\n", std::string("\r\n\0\0\0\r\n", 7)));
         },
         sampleKeys(),
         0,
         {kRecordsDone},
         [](const Result&) {
             expectSampleFiles(".", "sample", {"sample.log", "sample.asc", "OK1ABC.edi"}, "OK1KPA",
                               std::string("OK\0KPA", 6));
             EXPECT_NE(readFile("sample.abc").find(std::string("OK\0KPA", 6)), std::string::npos);
         }},
        {"LinesOfOneMebibyte",
         "lines of 1 MiB",
         [=] {
             std::string big = replaced(log, "OK1ABC/P\r\n", "OK1ABC/P" + longText + "\r\n");
             big = replaced(
                 big, "JO70IF             28\r\n",
                 "JO70IF             28" + longText + "\r\n" + std::string(1 << 20, '1') + "\r\n");
             writeFile("sample.dat", big);
         },
         sampleKeys(),
         0,
         {kRecordsDone},
         [=](const Result&) {
             expectSampleFiles(".", "sample", {"sample.asc", "reg1test.dat", "OK1ABC.edi"});
             const std::string title = "144MHZ POLNI DEN 2024  OK1ABC/P" + longText;
             EXPECT_TRUE(readFile("sample.log").starts_with("LOG: " + title + "    BAND:"));
             EXPECT_TRUE(readFile("sample.abc").starts_with(title + "  DUPE LOG"));
         }},
        {"NoLineEnds",
         "no line ends at all: one title up to the first comma, no QSO",
         [=] { writeFile("sample.dat", replaced(log, "\r\n", "")); },
         kSampleStartKeys + titleKeysTypingTheLogsFigures(),
         0,
         {kRecordsDone},
         [](const Result&) {
             EXPECT_EQ(readFile("sample.asc"), "");
             EXPECT_EQ(readFile("OK1ABC.edi"), ediWithoutRecords());
         }},
        {"NoLastLineEnd",
         "no line end after the last line",
         [=] { writeFile("sample.dat", log.substr(0, log.find_last_not_of("\r\n") + 1)); },
         sampleKeys(),
         0,
         {kRecordsDone},
         [](const Result&) { expectSampleFiles(".", "sample", kAllSampleFiles); }},
        {"OnlyCtrlZ",
         "only Ctrl-Z",
         [] { writeFile("sample.dat", "\x1a"); },
         kSampleStartKeys + titleKeysTypingTheLogsFigures(),
         0,
         {kRecordsDone},
         [](const Result&) {
             const fs::path empty = kSourceDir / "tests" / "data" / "conversion" / "empty";
             EXPECT_EQ(readFile("sample.log"), readFile(empty / "expected.log"));
             EXPECT_EQ(readFile("sample.abc"), readFile(empty / "expected.abc"));
             EXPECT_EQ(readFile("sample.asc"), "");
             EXPECT_EQ(readFile("OK1ABC.edi"), ediWithoutRecords());
         }},
        {"BinaryNoise",
         "binary noise",
         [] { writeFile("sample.dat", binaryNoise()); },
         // A at the question for a log of several bands.
         kSampleStartKeys + "A" + titleKeysTypingTheLogsFigures(),
         0,
         {kRecordsDone},
         [](const Result&) {
             // Whatever the bytes, every exchange line keeps its 69 columns and gives one record.
             const std::string asc = readFile("sample.asc");
             std::size_t count = 0;
             for (std::size_t at = 0; at < asc.size(); ++count) {
                 const auto end = asc.find("\r\n", at);
                 ASSERT_NE(end, std::string::npos);
                 EXPECT_EQ(end - at, 69u) << "line " << count + 1;
                 at = end + 2;
             }
             // Only whole lines can be QSOs, so most of the noise's comma-cut pieces are not.
             EXPECT_GT(count, 50u);
             const std::string edi = readFile("OK1ABC.edi");
             const std::string section = "[QSORecords;" + std::to_string(count) + "]\r\n";
             ASSERT_NE(edi.find(section), std::string::npos);
             const std::string records = edi.substr(edi.find(section) + section.size());
             EXPECT_EQ(static_cast<std::size_t>(std::count(records.begin(), records.end(), '\n')),
                       count);
         },
         true},
        {"EightBitCharacters",
         "8-bit characters in the title and a call",
         [=] {
             writeFile("sample.dat", replaced(replaced(log, "POLNI DEN", "P\xd8LN\xcd D\xc9N"),
                                              "OK1KPA", "OK1\xc1PA"));
         },
         sampleKeys(),
         0,
         {kRecordsDone},
         [](const Result&) {
             expectSampleFiles(".", "sample", {"sample.asc", "OK1ABC.edi"}, "OK1KPA", "OK1\xc1PA");
             EXPECT_EQ(readFile("sample.log"),
                       replaced(replaced(expected("sample.log"), "POLNI DEN", "P\xd8LN\xcd D\xc9N"),
                                "OK1KPA", "OK1\xc1PA"));
             const std::string sheet = readFile("sample.abc");
             EXPECT_TRUE(sheet.starts_with("144MHZ P\xd8LN\xcd D\xc9N 2024  OK1ABC/P  DUPE LOG"));
             EXPECT_NE(sheet.find("OK1\xc1PA     001"), std::string::npos);
         }},
        {"BaseNameWithAPath",
         "base name with a path",
         [=] {
             fs::create_directory("sub");
             writeFile("sub/sample.dat", log);
         },
         "sub/" + sampleKeys(),
         0,
         {kRecordsDone},
         [](const Result& result) {
             EXPECT_TRUE(
                 result.errors.ends_with("), sub/sample.log, sub/sample.asc, sub/sample.abc\n"));
             EXPECT_EQ(filesIn("."), (std::set<std::string>{"sub", "reg1test.dat", "OK1ABC.edi"}));
             expectSampleFiles("sub", "sample", {"sample.log", "sample.asc", "sample.abc"});
             expectSampleFiles(".", "sample", {"reg1test.dat", "OK1ABC.edi"});
         }},
        {"BaseNameWithBlanks",
         "base name with blanks inside",
         [=] { writeFile("my log.dat", log); },
         "my log" + sampleKeys().substr(6),
         0,
         {kRecordsDone},
         [](const Result&) { expectSampleFiles(".", "my log", kAllSampleFiles); }},
        {"BaseNameBetweenBlanks",
         "base name between blanks, which are dropped",
         [=] { writeFile("sample.dat", log); },
         "  " + sampleKeys().substr(0, 6) + "  " + sampleKeys().substr(6),
         0,
         {kRecordsDone},
         [](const Result&) {
             expectSampleFiles(".", "sample", kAllSampleFiles);
             EXPECT_EQ(filesIn(".").size(), 6u);
         }},
        {"BaseNameOfAFolder",
         "base name of a folder",
         [] { fs::create_directory("x.dat"); },
         "x\rJO70EC\rAAx",
         1,
         {"\nPath/File access error\n" + kFatalEnd},
         [](const Result& result) {
             EXPECT_EQ(result.errors, "vhfedi: x.dat: Is a directory\n");
             EXPECT_EQ(filesIn("."), std::set<std::string>{"x.dat"});
         }},
        {"LogThatIsADevice",
         "log that is a device, which would never end",
         [] { fs::create_symlink("/dev/zero", "sample.dat"); },
         "sample\rJO70EC\rAAx",
         1,
         {"\nPath/File access error\n" + kFatalEnd},
         [](const Result& result) {
             EXPECT_EQ(result.errors, "vhfedi: sample.dat: Not a plain file\n");
             EXPECT_EQ(filesIn("."), std::set<std::string>{"sample.dat"});
         }},
        {"OutputNameOfAFolder",
         "output name of a folder",
         [=] {
             writeFile("x.dat", log);
             fs::create_directory("x.log");
         },
         "x\rJO70EC\rAAx",
         1,
         {"\nPath/File access error\n" + kFatalEnd},
         [](const Result& result) {
             EXPECT_EQ(result.errors, "vhfedi: x.log: Is a directory\n");
             EXPECT_EQ(filesIn("."), (std::set<std::string>{"x.dat", "x.log"}));
             EXPECT_TRUE(fs::is_empty("x.log"));
         }},
        {"TypedControlCharacters",
         "title page values typed with control and 8-bit characters",
         [=] { writeFile("sample.dat", log); },
         kSampleStartKeys + "a\tb\r\x1b\r\x7f\r\xe1\r\x01\ra\nb\r" + titleKeys(),
         0,
         {"[REG1TEST;1]\nNAZEV ZAVODU? a.b", kRefused, kRefused, kRefused, kRefused, kRefused,
          kRefused, "NAZEV ZAVODU? Polni den 2024", "JE ZAPIS SPRAVNY? (A/N)", kRecordsDone},
         [](const Result& result) {
             EXPECT_EQ(timesShown(result.screen, kRefused), 6u);
             expectSampleFiles(".", "sample", kAllSampleFiles);
         }},
        {"DoctoredWorkingFile",
         "doctored working file in edit mode",
         [=] {
             writeFile("sample.dat", log);
             writeFile("reg1test.dat", doctoredFile);
         },
         editKeys({{1, "Polni den 2024"}, {4, "ok1abc/p"}, {12, "Jan Novak"}, {13, "OK1ABC"}}),
         0,
         {kEditQuestion, "NAZEV ZAVODU" + std::string(32, ' ') + "Polni .[2Jden 2024\n" + kRefused,
          "OK1ABC/P.\n" + kRefused, "Milesovka.", "Jan.Novak \n" + kRefused, "OK1ABC.\n" + kRefused,
          "Ukoncete 2x <ENTER>", kRecordsDone},
         [=](const Result& result) {
             EXPECT_EQ(timesShown(result.screen, kRefused), 4u);
             EXPECT_EQ(readFile("reg1test.bak"), doctoredFile);
             // Only the form feed, which a value may hold, comes through; Enter twice keeps the
             // old remarks.
             EXPECT_EQ(readFile("reg1test.dat"),
                       replaced(expected("reg1test.dat"), "Milesovka", "Milesovka\f"));
             EXPECT_EQ(readFile("OK1ABC.edi"),
                       replaced(expected("OK1ABC.edi"), "Milesovka", "Milesovka\f"));
             expectSampleFiles(".", "sample", {"sample.log", "sample.asc", "sample.abc"});
         }},
        {"WorkingFileCutShort",
         "working file cut short by Ctrl-Z, in edit mode",
         [=] {
             writeFile("sample.dat", log);
             writeFile("reg1test.dat", cutWorkingFile);
         },
         kSampleStartKeys + "A" + std::string(20, 'A') + titleKeys(),
         0,
         {kEditQuestion,
          "vychozi soubor neni k dispozici, nebo neni kompletni.\nMusite vypsat novy.\n"
          "[REG1TEST;1]\nNAZEV ZAVODU? ",
          kRecordsDone},
         [=](const Result&) {
             EXPECT_EQ(readFile("reg1test.bak"), cutWorkingFile);
             expectSampleFiles(".", "sample", kAllSampleFiles);
         }},
    };
}

void PrintTo(const BadInput& input, std::ostream* out) {
    *out << input.what;
}

class BadInputs : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputs, EndAsDocumentedAndShowOnlyText) {
    const BadInput& input = GetParam();
    TempDir dir;
    input.setUp();
    const Result result = runWithKeys(input.keys);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, input.status) << result.errors;
    if (input.status == 0) {
        // One line on stderr tells what was written; an error end checks its own line.
        const std::string& errors = result.errors;
        EXPECT_TRUE(errors.starts_with("vhfedi: wrote " + testing::kSampleEdiFile + " ("))
            << errors;
        // A log of more than one band is told in one line more, the last, with no control
        // character in it.
        const std::string notice = errors.substr(errors.find('\n') + 1);
        if (input.manyBands) {
            EXPECT_TRUE(notice.starts_with("vhfedi: the log holds QSOs on ")) << notice;
            EXPECT_NE(notice.find("; an EDI file is for one band: run vhfedi --band "),
                      std::string::npos)
                << notice;
            EXPECT_EQ(std::count(notice.begin(), notice.end(), '\n'), 1) << notice;
            EXPECT_TRUE(std::none_of(notice.begin(), notice.end() - 1, [](char c) {
                return c >= 0 && c < 32;
            })) << notice;
        } else {
            EXPECT_EQ(notice, "");
        }
    }
    expectPlainTranscript(result.screen);
    expectShownInOrder(result.screen, input.shown);
    if (input.status != 0) {
        EXPECT_TRUE(result.screen.ends_with(input.shown.back())) << lastLines(result.screen);
    }
    input.check(result);
}

INSTANTIATE_TEST_SUITE_P(BadInput, BadInputs, ::testing::ValuesIn(badInputs()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace vhfedi
