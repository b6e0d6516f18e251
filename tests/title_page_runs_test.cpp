// The title page over several runs of the built binary on the sample: the backup keeps the last
// complete title page however a run ends, and the figures of the log are offered.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/binary_run.h"
#include "support/files.h"
#include "titlepage/catalogue.h"

namespace vhfedi {
namespace {

namespace fs = std::filesystem;
using testing::kSampleExpected;
using testing::kSampleStartKeys;
using testing::kSourceDir;
using testing::readFile;
using testing::RunResult;
using testing::sampleKeys;
using testing::TempDir;

// The sample's keys with the key at field 30 (the offered QSO count) replaced.
std::string withField30(const std::string& keys) {
    std::string all = sampleKeys();
    const std::string at = "849\rAA";  // field 29 typed, then the offer of field 30 taken
    const auto where = all.find(at);
    if (where == std::string::npos) throw std::runtime_error("sample.keys changed");
    return all.replace(where + at.size() - 1, 1, keys);
}

class TitlePageRuns : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy_file(kSourceDir / "examples" / "sample.dat", dir_.path() / "sample.dat");
    }
    TempDir dir_;
};

// A run that answers N at the edit question and ends at the first confirmation, and one in edit
// mode that ends there: neither may take the title page with it.
TEST_F(TitlePageRuns, RunsThatEndEarlyKeepTheLastCompleteTitlePage) {
    const std::string complete = readFile(kSampleExpected / "expected.reg1test.dat");
    // The backup is a true copy of the working file: the remark with its comma stays one line.
    const std::string& backup = complete;
    ASSERT_EQ(testing::runBinary(sampleKeys()).status, 0);
    // A new title page with a value typed, or edit mode: Escape at the first confirmation.
    for (const char* keys : {"Nx\r\x1b", "A\x1b"}) {
        SCOPED_TRACE(keys);
        const RunResult ended = testing::runBinary(kSampleStartKeys + keys);
        EXPECT_EQ(ended.status, 4);
        EXPECT_EQ(readFile("reg1test.dat"), "");
        EXPECT_EQ(readFile("reg1test.bak"), backup);

        // The next run finds the short working file: the backup stays, and edit mode offers it.
        const RunResult next = testing::runBinary(kSampleStartKeys + "A\x1b");
        EXPECT_EQ(next.status, 4);
        EXPECT_EQ(readFile("reg1test.bak"), backup);
        EXPECT_NE(next.screen.find("NAZEV ZAVODU                                Polni den 2024\n"),
                  std::string::npos);
    }
    // Confirming every old value brings the working file back whole.
    const RunResult restored =
        testing::runBinary(kSampleStartKeys + "A" + std::string(kTitleValueCount, 'A') +
                           "Prvni den pekne podminky do JN99, druhy den "
                           "dest.\rA\r\r");
    EXPECT_EQ(restored.status, 0) << restored.errors;
    EXPECT_EQ(readFile("reg1test.dat"), complete);
    EXPECT_EQ(readFile("reg1test.bak"), backup);
    EXPECT_EQ(readFile("OK1ABC.edi"), readFile(kSampleExpected / "expected.edi"));
}

// A correction confirmed in edit mode, then Escape: the next run offers the corrected value, and
// the values after it as the last complete title page had them.
TEST_F(TitlePageRuns, ACorrectionConfirmedBeforeAnEarlyEndIsOfferedNextTime) {
    ASSERT_EQ(testing::runBinary(sampleKeys()).status, 0);
    const std::string complete = readFile("reg1test.dat");
    // Fields 1 to 3 kept, field 4 refused and typed anew, Escape at field 5.
    const RunResult corrected = testing::runBinary(kSampleStartKeys + "AAAANok1xyz/p\rA\x1b");
    EXPECT_EQ(corrected.status, 4);
    const std::string firstThree = "Polni den 2024\r\n20240706\r\n20240707\r\n";
    ASSERT_TRUE(complete.starts_with(firstThree + "OK1ABC/P\r\n"));
    EXPECT_EQ(readFile("reg1test.dat"), firstThree + "OK1XYZ/P\r\n");
    EXPECT_EQ(readFile("reg1test.bak"), complete);

    const RunResult next = testing::runBinary(kSampleStartKeys + "AAAAAA\x1b");
    EXPECT_EQ(next.status, 4);
    const std::string rest =
        complete.substr(firstThree.size() + std::string("OK1ABC/P\r\n").size());
    EXPECT_EQ(readFile("reg1test.bak"), firstThree + "OK1XYZ/P\r\n" + rest);
    EXPECT_NE(next.screen.find("SOUTEZNI ZNACKA STANICE" + std::string(21, ' ') + "OK1XYZ/P\n"),
              std::string::npos);
    EXPECT_EQ(readFile("reg1test.dat"), firstThree + "OK1XYZ/P\r\nJO70EC\r\n");
}

// Edit mode keeps the old remarks while no line is written: Enter twice, or the keys ending in
// the remarks; a written line replaces them. A remark with a comma and a Ctrl+Enter inside
// comes back whole, in the working file and in the EDI file.
TEST_F(TitlePageRuns, EditModeKeepsTheRemarks) {
    const std::string sampleRemark = "Prvni den pekne podminky do JN99, druhy den dest.";
    const std::string remark = "Prvni den, pekne podminky\ndruhy den dest.";
    std::string keys = sampleKeys();
    keys.replace(keys.find(sampleRemark), sampleRemark.size(), remark);
    ASSERT_EQ(testing::runBinary(keys).status, 0);
    const auto withRemarks = [](std::string text, const std::string& remarks) {
        const std::string marker = "[Remarks]\r\n";
        const auto from = text.find(marker) + marker.size();
        const auto to = text.find("[QSORecords", from);
        return text.replace(from, (to == std::string::npos ? text.size() : to) - from, remarks);
    };
    const std::string working =
        withRemarks(readFile(kSampleExpected / "expected.reg1test.dat"), remark + "\r\n");
    const std::string edi = withRemarks(readFile(kSampleExpected / "expected.edi"),
                                        "Prvni den, pekne podminky\r\ndruhy den dest.\r\n");
    ASSERT_EQ(readFile("reg1test.dat"), working);
    ASSERT_EQ(readFile("OK1ABC.edi"), edi);

    const std::string editKeys = kSampleStartKeys + "A" + std::string(kTitleValueCount, 'A');
    // Enter twice: the remarks stay, and they were shown below the four lines.
    const RunResult kept = testing::runBinary(editKeys + "\r\r");
    EXPECT_EQ(kept.status, 0) << kept.errors;
    EXPECT_NE(kept.screen.find("Nyni nasleduje zapis poznamek a doplnku k deniku.\n"
                               "Dosavadni poznamky ponecha 2x <ENTER>, novy text je nahradi:\n"
                               "Ukoncete 2x <ENTER>\n"
                               "Prvni den, pekne podminky\ndruhy den dest.\n"),
              std::string::npos);
    EXPECT_EQ(readFile("reg1test.dat"), working);
    EXPECT_EQ(readFile("OK1ABC.edi"), edi);

    // The keys end inside the remarks, a line typed but not written: the remarks stay.
    fs::remove("OK1ABC.edi");
    EXPECT_EQ(testing::runBinary(editKeys + "rozepsany radek").status, 3);
    EXPECT_EQ(readFile("reg1test.dat"), working);
    EXPECT_FALSE(fs::exists("OK1ABC.edi"));

    // A line written replaces them.
    const RunResult replaced = testing::runBinary(editKeys + "Nova, jina poznamka\rA\r\r");
    EXPECT_EQ(replaced.status, 0) << replaced.errors;
    EXPECT_EQ(readFile("reg1test.dat"), withRemarks(working, "Nova, jina poznamka\r\n"));
    EXPECT_EQ(readFile("OK1ABC.edi"), withRemarks(edi, "Nova, jina poznamka\r\n"));
}

TEST_F(TitlePageRuns, OfferedFiguresTakenDeclinedOrEscaped) {
    // Declined, the field is asked and typed: the claim differs, the records stay counted.
    const RunResult declined = testing::runBinary(withField30("N70\rA"));
    EXPECT_EQ(declined.status, 0) << declined.errors;
    std::string edi = readFile(kSampleExpected / "expected.edi");
    edi.replace(edi.find("CQSOs=61;1"), 10, "CQSOs=70;1");
    EXPECT_EQ(readFile("OK1ABC.edi"), edi);
    EXPECT_NE(declined.screen.find("POCET PLATNYCH SPOJENI                      61\n"),
              std::string::npos);

    // Escape at an offered value ends the run with the values confirmed before it.
    fs::remove("reg1test.dat");
    const RunResult escaped = testing::runBinary(withField30("\x1b"));
    EXPECT_EQ(escaped.status, 4);
    const std::string working = readFile(kSampleExpected / "expected.reg1test.dat");
    std::size_t end = 0;
    for (int line = 0; line < 29; ++line) end = working.find("\r\n", end) + 2;
    EXPECT_EQ(readFile("reg1test.dat"), working.substr(0, end));
}

}  // namespace
}  // namespace vhfedi
