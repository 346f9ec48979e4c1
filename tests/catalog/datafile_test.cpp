// The data file: saving and loading whole files (plain, 8-bit, encrypted),
// files written by the other build, saves that fail or are killed half-way,
// the load as the program runs it (read-only mark, backup, restore, import,
// the question after a failure) and the pictures folder.
#include <gtest/gtest.h>

#include <optional>

#include "support/child_process.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalog/catalog_crypto.h"
#include "catalog/datafile.h"
#include "platform/crypto.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/utf.h"
#include "support/text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace kodrin {
namespace {

using platform::WriteFault;
using test::U;
using Bytes = std::vector<std::uint8_t>;

// Answers the data file's questions from a script and records what it was told.
class ScriptedUser final : public DataFileUser {
public:
    std::vector<std::optional<std::u16string>> passwords;  // one per question; then cancel
    std::vector<LoadFailureAnswer> answers;                // one per failure; then Quit
    std::vector<int> informed;
    std::size_t passwordQuestions = 0;
    std::size_t failureQuestions = 0;

    std::optional<std::u16string> AskPassword() override {
        const std::size_t i = passwordQuestions++;
        return i < passwords.size() ? passwords[i] : std::nullopt;
    }
    void Inform(int stringId) override { informed.push_back(stringId); }
    LoadFailureAnswer AskAfterFailedLoad() override {
        const std::size_t i = failureQuestions++;
        return i < answers.size() ? answers[i] : LoadFailureAnswer::Quit;
    }
};

ApplicationRecord Record(std::u16string program, std::u16string category) {
    ApplicationRecord r = NewRecord();
    r.program = std::move(program);
    r.company = U("Fenwold & Söhne <GmbH>");
    r.version = u"2.1";
    r.purchasePrice = 19.95;
    r.diskCount = 2;
    r.autoLogin = false;
    r.hide = true;
    r.comments = U("two\r\nlines — ünïcode 𝄞");
    if (!category.empty()) r.categories.push_back(std::move(category));
    LoginField user;
    user.name = u"user";
    user.value = u"reader1";
    AddLoginField(r, user);
    LoginField pass;
    pass.name = u"pass";
    pass.value = u"s3cret";
    pass.type = LoginFieldType::Password;
    pass.use = false;
    AddLoginField(r, pass);
    return r;
}

// The catalog stored in tests/data by the native build.
Catalog SampleCatalog() {
    Catalog c;
    AddCategory(c, u"Utilities");
    AddCategory(c, U("Grafik & Bild"));
    AddCategory(c, u"Empty");
    AddRecord(c, Record(u"Example Tool", u"Utilities"), false);
    ApplicationRecord pic = Record(U("Bildbetrachter"), U("Grafik & Bild"));
    pic.pictureName = u"viewer.png";
    pic.picture = {137, 80, 78, 71, 13, 10, 26, 10, 0, 1, 255};
    pic.categories.push_back(u"Utilities");
    AddRecord(c, pic, false);
    ApplicationRecord bare = NewRecord();
    bare.path = u"C:\\Programme\\bare.exe";
    AddRecord(c, bare, false);
    return c;
}

Settings SampleSettings() {
    Settings s = NewSettings();
    s.curCategory = u"Utilities";
    s.lastPath = u"C:\\Daten\\Kodrin.xml";
    s.dateStyle = 5;
    s.backup = false;
    return s;
}

// The password of the encrypted sample: its last unit is above 0xFF, so only
// its low byte goes into the key.
const std::u16string kSamplePassword = U("Fenwold-7\u0141");

std::u16string Document(const Catalog& c, const Settings& s) { return WriteCatalogDocument(c, s, u""); }

// A fresh folder under the system's temporary folder, removed afterwards.
class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        temp_.emplace(u"kodrin-datafile-");
        ASSERT_TRUE(temp_->Created());
        folder_ = temp_->Path();
        settings_ = NewSettings();
        lastSaved_ = settings_;
        file_.path = Path(u"Kodrinxml");
        file_.catalog = &catalog_;
        file_.settings = &settings_;
        file_.lastSaved = &lastSaved_;
        file_.user = &user_;
    }
    void TearDown() override {
        platform::SetWriteFaultForTesting({});
        temp_.reset();
    }
    std::u16string Path(std::u16string_view name) const { return folder_ + u"\\" + std::u16string(name); }
    Bytes Read(std::u16string_view path) const {
        Bytes b;
        EXPECT_TRUE(platform::ReadWholeFile(path, b));
        return b;
    }
    // The document of the catalog read from path with a fresh catalog.
    std::u16string LoadedDocument(std::u16string_view path, std::u16string password = {}) {
        Catalog c;
        Settings s = NewSettings();
        ScriptedUser u;
        u.passwords = {password};
        const LoadResult r = LoadCatalog(path, c, s, false, &u);
        EXPECT_TRUE(r.ok);
        return Document(c, s);
    }

    std::optional<test::TempFolder> temp_;

    std::u16string folder_;
    Catalog catalog_;
    Settings settings_;
    Settings lastSaved_;
    ScriptedUser user_;
    DataFile file_;
};

TEST_F(DataFileTest, PlainFileIsTheDocumentInUtf16WithoutByteOrderMark) {
    const Catalog c = SampleCatalog();
    const Settings s = SampleSettings();
    Settings last = NewSettings();
    std::vector<int> progress;
    SaveOptions o;
    o.user = &user_;
    o.lastSaved = &last;
    o.progress = [&](int p) { progress.push_back(p); };
    ASSERT_TRUE(SaveCatalog(c, s, file_.path, u"", o));
    const Bytes bytes = Read(file_.path);
    EXPECT_EQ(bytes, Utf16LeBytes(Document(c, s)));
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 16),
              (Bytes{'<', 0, 'K', 0, 'O', 0, 'D', 0, 'R', 0, 'I', 0, 'N', 0, '>', 0}));
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{'\r', 0, '\n', 0}));
    EXPECT_EQ(progress, (std::vector<int>{25, 50, 75}));
    EXPECT_TRUE(user_.informed.empty());
    EXPECT_FALSE(SettingsChanged(s, last));

    // Loading replaces the catalog and the password, and gives back the same document.
    AddRecord(catalog_, Record(u"stale", u"Old"), false);
    settings_.password = u"old";
    const LoadResult r = LoadCatalog(file_.path, catalog_, settings_, false, &user_);
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.formatProblem);
    EXPECT_EQ(Document(catalog_, settings_), Document(c, s));
    EXPECT_TRUE(settings_.password.empty());
    EXPECT_EQ(user_.passwordQuestions, 0u);
    ASSERT_EQ(catalog_.records.size(), 3u);
    EXPECT_EQ(catalog_.records[1].loginData.size(), 2u);
    EXPECT_EQ(catalog_.records[1].picture, c.records[1].picture);

    // Adding keeps what is there.
    EXPECT_TRUE(LoadCatalog(file_.path, catalog_, settings_, true, &user_).ok);
    EXPECT_EQ(catalog_.records.size(), 6u);
    EXPECT_EQ(catalog_.categories.size(), 3u);
}

TEST_F(DataFileTest, EncryptedFileNeedsItsPassword) {
    const Catalog c = SampleCatalog();
    Settings s = SampleSettings();
    s.password = u"abc";
    ASSERT_TRUE(SaveCatalog(c, s, file_.path, u""));
    const Bytes bytes = Read(file_.path);
    EXPECT_EQ(bytes.size() % 16, 0u);
    Bytes expected;
    ASSERT_TRUE(EncryptDocument(u"abc", Document(c, s), expected));
    EXPECT_EQ(bytes, expected);
    Bytes plain = Utf16LeBytes(Document(c, s));
    PadWithZeros(plain);
    EXPECT_NE(bytes, plain);

    // The right password: the same catalog, and the password stays for the next save.
    user_.passwords = {std::u16string(u"abc")};
    LoadResult r = LoadCatalog(file_.path, catalog_, settings_, false, &user_);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(settings_.password, u"abc");
    EXPECT_EQ(Document(catalog_, settings_), Document(c, s));

    // A wrong password, a blank answer and a cancel all fail; no password is kept.
    for (const std::optional<std::u16string>& answer :
         {std::optional<std::u16string>(u"abd"), std::optional<std::u16string>(u""),
          std::optional<std::u16string>()}) {
        ScriptedUser u;
        u.passwords = {answer};
        settings_.password = u"abc";
        r = LoadCatalog(file_.path, catalog_, settings_, false, &u);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(u.passwordQuestions, 1u);
        EXPECT_TRUE(settings_.password.empty());
        EXPECT_TRUE(catalog_.records.empty());
    }
    // Without anybody to ask, an encrypted file cannot be read.
    EXPECT_FALSE(LoadCatalog(file_.path, catalog_, settings_, false, nullptr).ok);
}

TEST_F(DataFileTest, FailedAddingLoadKeepsTheCatalogPassword) {
    // A mistyped password while adding an encrypted file must not become the
    // password the catalog is saved with next.
    Settings s = NewSettings();
    s.password = u"other";
    ASSERT_TRUE(SaveCatalog(SampleCatalog(), s, Path(u"export.xml"), u""));
    AddRecord(catalog_, Record(u"mine", u"Mine"), false);
    settings_.password = u"mine";
    user_.passwords = {std::u16string(u"typo")};
    EXPECT_FALSE(LoadCatalog(Path(u"export.xml"), catalog_, settings_, true, &user_).ok);
    EXPECT_EQ(settings_.password, u"mine");
    EXPECT_EQ(catalog_.records.size(), 1u);
    // The right one opens the file; the catalog keeps its own password.
    user_.passwords.push_back(std::u16string(u"other"));
    EXPECT_TRUE(LoadCatalog(Path(u"export.xml"), catalog_, settings_, true, &user_).ok);
    EXPECT_EQ(settings_.password, u"mine");
    EXPECT_EQ(catalog_.records.size(), 4u);
}

TEST_F(DataFileTest, EightBitAndForeignFiles) {
    auto write = [&](std::u16string_view name, std::string_view text) {
        const Bytes b(text.begin(), text.end());
        EXPECT_TRUE(platform::WriteFileAtomically(Path(name), b));
        return Path(name);
    };
    // An 8-bit document: each byte is one character. The odd length keeps
    // its last byte.
    const auto eight = write(u"eight.xml",
                             "<KODRIN>\r\n<DATAVERSION>999</DATAVERSION>\r\n<CATEGORYLIST>\r\n<CATEGORYNAME>B\xfc"
                             "cher</CATEGORYNAME>\r\n</CATEGORYLIST>\r\n<APPLICATIONLIST>\r\n<APPLICATION>\r\n"
                             "<PROGRAM>Caf\xe9</PROGRAM>\r\n</APPLICATION>\r\n</APPLICATIONLIST>\r\n</KODRIN>");
    LoadResult r = LoadCatalog(eight, catalog_, settings_, false, &user_);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(r.formatProblem);
    EXPECT_EQ(catalog_.categories, std::vector<std::u16string>{U("Bücher")});
    ASSERT_EQ(catalog_.records.size(), 1u);
    EXPECT_EQ(catalog_.records[0].program, U("Café"));

    // Misplaced elements load as far as they go, with the flag set.
    const auto misplaced = write(u"misplaced.xml",
                                 "<KODRIN><DATAVERSION>2000</DATAVERSION><CATEGORYNAME>Loose</CATEGORYNAME>"
                                 "<APPLICATION><PROGRAM>A</PROGRAM></APPLICATION></KODRIN>");
    r = LoadCatalog(misplaced, catalog_, settings_, false, &user_);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.formatProblem);
    EXPECT_EQ(catalog_.records.size(), 1u);
    EXPECT_EQ(catalog_.categories, std::vector<std::u16string>{u"Loose"});

    // A missing file fails without a question; a foreign one after it.
    EXPECT_FALSE(LoadCatalog(Path(u"missing"), catalog_, settings_, false, &user_).ok);
    EXPECT_EQ(user_.passwordQuestions, 0u);
    EXPECT_FALSE(LoadCatalog(write(u"foreign.xml", "<html><body>hello</body></html>"), catalog_, settings_, false,
                             &user_)
                     .ok);
    EXPECT_FALSE(LoadCatalog(write(u"noversion.xml", "<KODRIN></KODRIN>"), catalog_, settings_, false, &user_).ok);
    EXPECT_EQ(user_.passwordQuestions, 1u);  // only the foreign file looked encrypted
}

// Files in tests/data were written by the native build; both builds must read
// them and write the same bytes again.
TEST_F(DataFileTest, FilesFromTheOtherBuildLoadAndSaveAlike) {
    const std::u16string data = platform::FromUtf8(KODRIN_TEST_DATA);
    const Catalog c = SampleCatalog();
    const Settings s = SampleSettings();
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted);
        const std::u16string source = data + (encrypted ? u"/sample-encrypted.xml" : u"/sample-plain.xml");
        Catalog loaded;
        Settings settings = NewSettings();
        ScriptedUser u;
        u.passwords = {kSamplePassword};
        ASSERT_TRUE(LoadCatalog(source, loaded, settings, false, &u).ok);
        EXPECT_EQ(u.passwordQuestions, encrypted ? 1u : 0u);
        EXPECT_EQ(settings.password, encrypted ? kSamplePassword : u"");
        EXPECT_EQ(Document(loaded, settings), Document(c, s));
        ASSERT_EQ(loaded.records.size(), 3u);
        EXPECT_EQ(loaded.records[0].comments, U("two\r\nlines — ünïcode 𝄞"));
        EXPECT_EQ(loaded.records[1].categories, (std::vector<std::u16string>{U("Grafik & Bild"), u"Utilities"}));
        EXPECT_EQ(settings.dateStyle, 5u);
        const std::u16string copy = Path(u"copy.xml");
        ASSERT_TRUE(SaveCatalog(loaded, settings, copy, u""));
        EXPECT_EQ(Read(copy), Read(source));
    }
}

// Writes the two files of tests/data from the native build:
//   core_tests --gtest_also_run_disabled_tests --gtest_filter='*WriteSampleFiles'
TEST(DataFileSamples, DISABLED_WriteSampleFiles) {
    const std::u16string data = platform::FromUtf8(KODRIN_TEST_DATA);
    ASSERT_TRUE(platform::CreateFolders(data));
    Settings s = SampleSettings();
    ASSERT_TRUE(SaveCatalog(SampleCatalog(), s, data + u"/sample-plain.xml", u""));
    s.password = kSamplePassword;
    ASSERT_TRUE(SaveCatalog(SampleCatalog(), s, data + u"/sample-encrypted.xml", u""));
}

TEST_F(DataFileTest, FailedSaveKeepsThePreviousFileWhole) {
    const Catalog before = SampleCatalog();
    const Settings s = SampleSettings();
    ASSERT_TRUE(SaveCatalog(before, s, file_.path, u""));
    const Bytes old = Read(file_.path);

    Catalog after = SampleCatalog();
    for (int i = 0; i < 300; ++i) AddRecord(after, Record(u"more", u"More"), false);
    const std::u16string afterDocument = Document(after, s);
    struct Case {
        WriteFault::Kind kind;
        double at;  // share of the new file written when the fault strikes
    };
    const Case cases[] = {
        {WriteFault::Kind::IoError, 0.5},   {WriteFault::Kind::IoError, 0},
        {WriteFault::Kind::DiskFull, 0.5},  {WriteFault::Kind::DiskFull, 1},
        {WriteFault::Kind::FlushFails, 0},  {WriteFault::Kind::ReplaceFails, 0},
    };
    for (const bool encrypted : {false, true}) {
        for (const Case& c : cases) {
            Settings next = s;
            next.password = encrypted ? u"pw" : u"";
            next.curCategory = u"More";
            Bytes nextBytes = Utf16LeBytes(Document(after, next));
            if (encrypted) {
                ASSERT_TRUE(EncryptDocument(next.password, Document(after, next), nextBytes));
            }
            // DiskFull at 1: the last byte does not fit.
            const auto at = static_cast<std::uint64_t>(c.at * static_cast<double>(nextBytes.size())) -
                            (c.at == 1 ? 1 : 0);
            SCOPED_TRACE(static_cast<int>(c.kind) * 10000000 + static_cast<int>(at) * 2 + (encrypted ? 1 : 0));
            Settings last = s;
            ScriptedUser u;
            SaveOptions o;
            o.user = &u;
            o.lastSaved = &last;
            {
                WriteFault fault;
                fault.kind = c.kind;
                fault.after_bytes = at;
                platform::ScopedWriteFault scope(fault);
                EXPECT_FALSE(SaveCatalog(after, next, file_.path, u"", o));
            }
            EXPECT_EQ(u.informed, std::vector<int>{kStrSaveFailed});
            EXPECT_EQ(last.curCategory, u"Utilities");  // still the settings of the last good save
            EXPECT_EQ(Document(after, s), afterDocument);  // the catalog is untouched
            EXPECT_EQ(Read(file_.path), old);
            EXPECT_EQ(platform::ListFiles(folder_), std::vector<std::u16string>{u"Kodrinxml"});
            EXPECT_EQ(LoadedDocument(file_.path), Document(before, s));
        }
    }
    // The next save goes through.
    ASSERT_TRUE(SaveCatalog(after, s, file_.path, u""));
    EXPECT_EQ(LoadedDocument(file_.path), afterDocument);
}

TEST_F(DataFileTest, ReadOnlyDataFileIsNeverWritten) {
    ASSERT_TRUE(SaveCatalog(SampleCatalog(), SampleSettings(), file_.path, u""));
    const Bytes old = Read(file_.path);
    ASSERT_TRUE(platform::SetReadOnly(file_.path, true));
    const DataFileLoadResult r = LoadDataFile(file_, file_.path, false, false);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(file_.readOnly);
    EXPECT_EQ(catalog_.records.size(), 3u);
    AddRecord(catalog_, Record(u"new", u""), false);
    EXPECT_FALSE(SaveDataFile(file_));
    EXPECT_TRUE(user_.informed.empty());
    // A save forced past the flag fails like any other.
    EXPECT_FALSE(SaveCatalog(catalog_, settings_, file_.path, u"", SaveOptions{{}, {}, &user_, nullptr}));
    EXPECT_EQ(user_.informed, std::vector<int>{kStrSaveFailed});
    EXPECT_EQ(Read(file_.path), old);
    // Once writable again, the next load clears the mode.
    ASSERT_TRUE(platform::SetReadOnly(file_.path, false));
    EXPECT_TRUE(LoadDataFile(file_, file_.path, false, false).ok);
    EXPECT_FALSE(file_.readOnly);
    EXPECT_TRUE(SaveDataFile(file_));
}

TEST_F(DataFileTest, MissingOrEmptyDataFileLoadsNothing) {
    AddRecord(catalog_, Record(u"kept", u"Kept"), false);
    int runs = 0;
    file_.hooks.runLoad = [&](const DataFileHooks::LoadWork& work) {
        ++runs;
        return work({});
    };
    DataFileLoadResult r = LoadDataFile(file_, file_.path, false, false);
    EXPECT_TRUE(r.ok);
    ASSERT_TRUE(platform::WriteFileAtomically(file_.path, Bytes{}));
    r = LoadDataFile(file_, file_.path, false, false);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(catalog_.records.size(), 1u);
    EXPECT_FALSE(file_.readOnly);
    EXPECT_FALSE(platform::FileExists(BackupPath(file_.path)));
}

TEST_F(DataFileTest, LoadingTheDataFileTakesTheBackup) {
    Settings s = SampleSettings();
    s.backup = true;
    ASSERT_TRUE(SaveCatalog(SampleCatalog(), s, file_.path, u""));
    const Bytes first = Read(file_.path);
    std::vector<int> progress;
    int afterLoad = 0;
    file_.hooks.runLoad = [&](const DataFileHooks::LoadWork& work) {
        return work([&](int p) { progress.push_back(p); });
    };
    file_.hooks.afterLoad = [&] { ++afterLoad; };
    lastSaved_.curCategory = u"stale";
    ASSERT_TRUE(LoadDataFile(file_, file_.path, false, false).ok);
    EXPECT_EQ(afterLoad, 1);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress.back(), 100);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(lastSaved_.curCategory, u"Utilities");
    EXPECT_FALSE(SettingsChanged(settings_, lastSaved_));
    EXPECT_EQ(BackupPath(file_.path), file_.path + u".bak");
    EXPECT_EQ(Read(BackupPath(file_.path)), first);

    // The backup holds the file as it was at the last load, not the later saves.
    AddRecord(catalog_, Record(u"later", u""), false);
    ASSERT_TRUE(SaveDataFile(file_));
    EXPECT_EQ(Read(BackupPath(file_.path)), first);
    const Bytes second = Read(file_.path);
    ASSERT_TRUE(LoadDataFile(file_, file_.path, false, false).ok);
    EXPECT_EQ(Read(BackupPath(file_.path)), second);

    // BACKUP false: no new copy.
    settings_.backup = false;
    AddRecord(catalog_, Record(u"third", u""), false);
    ASSERT_TRUE(SaveDataFile(file_));
    ASSERT_TRUE(LoadDataFile(file_, file_.path, false, false).ok);
    EXPECT_EQ(Read(BackupPath(file_.path)), second);
}

TEST_F(DataFileTest, FormatProblemSuppressesBackupAndRestoreCopies) {
    const std::string text =
        "<KODRIN><DATAVERSION>1000</DATAVERSION><APPLICATION><PROGRAM>A</PROGRAM></APPLICATION></KODRIN>";
    const Bytes misplaced = Utf16LeBytes(platform::FromUtf8(text));
    ASSERT_TRUE(platform::WriteFileAtomically(file_.path, misplaced));
    DataFileLoadResult r = LoadDataFile(file_, file_.path, false, false);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.formatProblem);
    EXPECT_EQ(catalog_.records.size(), 1u);
    EXPECT_FALSE(platform::FileExists(BackupPath(file_.path)));

    // Restoring from a damaged backup leaves the data file alone.
    ASSERT_TRUE(platform::WriteFileAtomically(BackupPath(file_.path), misplaced));
    ASSERT_TRUE(SaveCatalog(SampleCatalog(), SampleSettings(), file_.path, u""));
    const Bytes good = Read(file_.path);
    r = LoadDataFile(file_, BackupPath(file_.path), true, false);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.formatProblem);
    EXPECT_EQ(Read(file_.path), good);
}

#ifndef _WIN32
// A data file reached through a symbolic link stays a link: saving and
// restoring replace the file it points to, and the killed saves' leftovers
// are cleared beside that file. The backup goes beside the link, with the
// pictures folder, where the user named the catalog.
TEST_F(DataFileTest, DataFileBehindASymbolicLinkStaysALink) {
    auto native = [&](std::u16string_view name) {
        std::u16string path = Path(name);
        std::replace(path.begin(), path.end(), u'\\', u'/');
        return std::filesystem::path(path);
    };
    ASSERT_TRUE(platform::CreateFolders(Path(u"real")));
    const std::u16string target = Path(u"real\\Kodrinxml");
    Settings s = SampleSettings();
    s.backup = true;
    ASSERT_TRUE(SaveCatalog(SampleCatalog(), s, target, u""));
    const Bytes saved = Read(target);
    std::filesystem::create_symlink(std::filesystem::path("real") / "Kodrinxml", native(u"Kodrinxml"));
    const std::u16string leftover = target + u".0123456789abcdef.tmp";
    ASSERT_TRUE(platform::WriteFileAtomically(leftover, Bytes{1}));

    ASSERT_TRUE(LoadDataFile(file_, file_.path, false, false).ok);
    EXPECT_FALSE(platform::FileExists(leftover));
    EXPECT_FALSE(std::filesystem::is_symlink(native(u"Kodrinxml.bak")));
    EXPECT_EQ(Read(BackupPath(file_.path)), saved);

    AddRecord(catalog_, Record(u"added", u"Utilities"), false);
    ASSERT_TRUE(SaveDataFile(file_));
    EXPECT_TRUE(std::filesystem::is_symlink(native(u"Kodrinxml")));
    EXPECT_EQ(LoadedDocument(target), Document(catalog_, settings_));
    EXPECT_EQ(platform::ListFiles(Path(u"real")), std::vector<std::u16string>{u"Kodrinxml"});

    ASSERT_TRUE(LoadDataFile(file_, BackupPath(file_.path), true, false).ok);
    EXPECT_TRUE(std::filesystem::is_symlink(native(u"Kodrinxml")));
    EXPECT_EQ(Read(target), saved);
}
#endif

TEST_F(DataFileTest, RestoreCopiesTheBackupOverTheDataFile) {
    Settings s = SampleSettings();
    s.backup = true;
    ASSERT_TRUE(SaveCatalog(SampleCatalog(), s, file_.path, u""));
    ASSERT_TRUE(LoadDataFile(file_, file_.path, false, false).ok);
    const Bytes backup = Read(BackupPath(file_.path));
    catalog_.records.clear();
    ASSERT_TRUE(SaveDataFile(file_));
    ASSERT_NE(Read(file_.path), backup);

    ASSERT_TRUE(LoadDataFile(file_, BackupPath(file_.path), true, false).ok);
    EXPECT_EQ(catalog_.records.size(), 3u);
    EXPECT_EQ(Read(file_.path), backup);
    EXPECT_EQ(Read(BackupPath(file_.path)), backup);
}

TEST_F(DataFileTest, ImportingAnotherFileLeavesDataFileAndReadOnlyModeAlone) {
    ASSERT_TRUE(SaveCatalog(SampleCatalog(), SampleSettings(), file_.path, u""));
    ASSERT_TRUE(LoadDataFile(file_, file_.path, false, false).ok);
    const Bytes data = Read(file_.path);
    Catalog other;
    AddRecord(other, Record(u"imported", u"Imported"), false);
    Settings otherSettings = NewSettings();
    const auto import = Path(u"import.xml");
    ASSERT_TRUE(SaveCatalog(other, otherSettings, import, u""));
    ASSERT_TRUE(platform::SetReadOnly(import, true));

    ASSERT_TRUE(LoadDataFile(file_, import, false, true).ok);
    EXPECT_EQ(catalog_.records.size(), 4u);
    EXPECT_EQ(catalog_.records.back().program, u"imported");
    EXPECT_FALSE(file_.readOnly);  // the import's mark is not the catalog's
    EXPECT_EQ(Read(file_.path), data);
    EXPECT_FALSE(platform::FileExists(BackupPath(file_.path)));
    // The next save writes the whole catalog.
    ASSERT_TRUE(SaveDataFile(file_));
    EXPECT_EQ(LoadedDocument(file_.path), Document(catalog_, settings_));
}

TEST_F(DataFileTest, FailedLoadAsksAndRetriesWithTheNextPassword) {
    Settings s = SampleSettings();
    s.password = u"right";
    ASSERT_TRUE(SaveCatalog(SampleCatalog(), s, file_.path, u""));
    int runs = 0;
    file_.hooks.runLoad = [&](const DataFileHooks::LoadWork& work) {
        ++runs;
        return work({});
    };
    user_.passwords = {std::u16string(u"wrong"), std::nullopt, std::u16string(u"right")};
    user_.answers = {LoadFailureAnswer::Retry, LoadFailureAnswer::Retry};
    DataFileLoadResult r = LoadDataFile(file_, file_.path, false, false);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(user_.failureQuestions, 2u);
    EXPECT_EQ(settings_.password, u"right");
    EXPECT_EQ(catalog_.records.size(), 3u);

    for (const LoadFailureAnswer answer : {LoadFailureAnswer::NewCatalog, LoadFailureAnswer::Quit}) {
        ScriptedUser u;
        u.passwords = {std::u16string(u"wrong")};
        u.answers = {answer};
        file_.user = &u;
        r = LoadDataFile(file_, file_.path, false, false);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.answer, answer);
        EXPECT_EQ(u.failureQuestions, 1u);
    }
    // Nobody to ask: the load fails as if the user quit.
    file_.user = nullptr;
    r = LoadDataFile(file_, file_.path, false, false);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.answer, LoadFailureAnswer::Quit);
}

TEST_F(DataFileTest, SetDataFileStoresThePathAndTellsTheWindow) {
    std::vector<std::u16string> told;
    file_.hooks.dataFileChanged = [&](const std::u16string& p) { told.push_back(p); };
    SetDataFile(file_, Path(u"Other.xml"));
    EXPECT_EQ(file_.path, Path(u"Other.xml"));
    EXPECT_EQ(told, std::vector<std::u16string>{Path(u"Other.xml")});
    EXPECT_EQ(DefaultDataFilePath(u"C:\\Users\\me\\AppData\\Fenwold\\Kodrin\\"),
              u"C:\\Users\\me\\AppData\\Fenwold\\Kodrin\\Kodrinxml");
    EXPECT_EQ(PicturesFolder(u"C:\\Data\\Kodrinxml"), u"C:\\Data\\Images\\");
}

Bytes SmallPng() {
    platform::Image image;
    image.width = 3;
    image.height = 2;
    image.pixels.assign(3 * 2 * 4, 0);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = static_cast<std::uint8_t>(i * 10);
        image.pixels[i + 3] = 255;
    }
    Bytes png;
    EXPECT_TRUE(platform::EncodeImage(image, platform::ImageFormat::Png, png));
    return png;
}

TEST_F(DataFileTest, PicturesGoBesideTheDataFileWhenNotStoredInIt) {
    const Bytes png = SmallPng();
    Catalog c;
    auto withPicture = [&](std::u16string name) {
        ApplicationRecord r = Record(name, u"Pics");
        r.pictureName = std::move(name);
        r.picture = png;
        AddRecord(c, r, false);
    };
    withPicture(u"shot.png");
    withPicture(u"box.JPG");
    withPicture(u"anim.gif");
    withPicture(u"..");
    ApplicationRecord noBytes = Record(u"kept.png", u"Pics");
    noBytes.pictureName = u"kept.png";
    AddRecord(c, noBytes, false);
    ApplicationRecord broken = Record(u"broken.png", u"Pics");
    broken.pictureName = u"broken.png";
    broken.picture = {1, 2, 3};
    AddRecord(c, broken, false);
    Settings s = NewSettings();
    s.storeImages = false;

    // An export to another folder still puts the pictures beside the data file.
    ASSERT_TRUE(platform::CreateFolders(Path(u"out")));
    SaveOptions o;
    o.dataFile = file_.path;
    ASSERT_TRUE(SaveCatalog(c, s, Path(u"out\\export.xml"), u"Pics", o));
    const std::u16string images = Path(u"Images\\");
    EXPECT_EQ(PicturesFolder(file_.path), images);
    // ".." is saved under a safe name; bytes that do not decode are written
    // as they are under their picture name.
    EXPECT_EQ(platform::ListFiles(images), (std::vector<std::u16string>{u"anim.gif", u"box.JPG", u"broken.png",
                                                                         u"picture", u"shot.png"}));
    EXPECT_EQ(Read(images + u"broken.png"), (Bytes{1, 2, 3}));
    EXPECT_FALSE(platform::FolderExists(Path(u"out\\Images")));
    const Bytes shot = Read(images + u"shot.png");
    ASSERT_GE(shot.size(), 4u);
    EXPECT_EQ(Bytes(shot.begin(), shot.begin() + 4), (Bytes{137, 'P', 'N', 'G'}));
    const Bytes box = Read(images + u"box.JPG");
    EXPECT_EQ(Bytes(box.begin(), box.begin() + 2), (Bytes{0xFF, 0xD8}));
    const Bytes gif = Read(images + u"anim.gif");
    EXPECT_EQ(Bytes(gif.begin(), gif.begin() + 2), (Bytes{'B', 'M'}));
    platform::Image decoded;
    ASSERT_TRUE(platform::DecodeImage(shot, decoded));
    EXPECT_EQ(decoded.width, 3);
    EXPECT_EQ(decoded.height, 2);

    // No PICTUREDATA, only the names; a save to the data file itself writes
    // the same pictures again.
    Catalog loaded;
    Settings ls = NewSettings();
    ASSERT_TRUE(LoadCatalog(Path(u"out\\export.xml"), loaded, ls, false, nullptr).ok);
    ASSERT_EQ(loaded.records.size(), 6u);
    for (const ApplicationRecord& r : loaded.records) EXPECT_TRUE(r.picture.empty());
    EXPECT_EQ(loaded.records[0].pictureName, u"shot.png");
    ASSERT_TRUE(platform::RemoveFile(images + u"shot.png"));
    ASSERT_TRUE(SaveCatalog(c, s, file_.path, u""));
    EXPECT_EQ(Read(images + u"shot.png"), shot);

    // A picture name that is not a plain file name is never written.
    ApplicationRecord escape = c.records[0];
    for (const std::u16string name : {u"..\\escape.png", u"../escape.png", u"C:escape.png", u"."}) {
        escape.pictureName = name;
        EXPECT_FALSE(SavePicture(escape, images));
    }
    EXPECT_FALSE(platform::FileExists(Path(u"escape.png")));
    EXPECT_TRUE(SavePicture(c.records[0], Path(u"new\\deeper")));
    EXPECT_EQ(Read(Path(u"new\\deeper\\shot.png")), shot);
}

// A solid 2 x 2 picture of one colour, as PNG.
Bytes SolidPng(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    platform::Image image;
    image.width = 2;
    image.height = 2;
    for (int i = 0; i < 4; ++i) image.pixels.insert(image.pixels.end(), {red, green, blue, 255});
    Bytes png;
    EXPECT_TRUE(platform::EncodeImage(image, platform::ImageFormat::Png, png));
    return png;
}

// With pictures beside the data file, every record keeps its own picture
// across a restart: no two records share a file (letter case ignored), a
// record whose file is already there keeps its name, and no picture is lost
// for its name or its bytes.
TEST_F(DataFileTest, EveryPictureKeepsAFileOfItsOwn) {
    struct Case {
        const char16_t* name;
        Bytes bytes;                 // empty: the picture is only in the folder
        const char16_t* savedAs;     // the name after a restart
        bool inFolder;               // a file of that name holds the picture
    };
    const Bytes blue = SolidPng(0, 0, 255);
    const std::vector<Case> cases = {
        {u"kept.png", {}, u"kept.png", true},                             // its file is already there
        {u"kept.png", SolidPng(255, 0, 0), u"kept (2).png", true},       // same name, other picture
        {u"logo.png", SolidPng(0, 255, 0), u"logo.png", true},           // the first one keeps it
        {u"LOGO.PNG", SolidPng(255, 255, 0), u"LOGO (3).PNG", true},     // "(2)" is taken below
        {u"logo (2).png", SolidPng(255, 255, 255), u"logo (2).png", true},
        {u"a/x:y.png", SolidPng(9, 9, 9), u"x_y.png", true},             // not a plain name
        {u"..", SolidPng(1, 2, 3), u"picture", true},
        {u"CON.png", SolidPng(4, 5, 6), u"_CON.png", true},              // a device on Windows
        {u"scan.tif", {7, 7, 7}, u"scan.tif", true},                     // another codec may read it
        {u"notes.txt", {8, 8, 8}, u"notes.txt", false},                  // stays in the document
    };
    const std::u16string images = PicturesFolder(file_.path);
    ASSERT_TRUE(platform::CreateFolders(images));
    ASSERT_TRUE(platform::WriteFileAtomically(images + u"kept.png", blue));
    for (const Case& c : cases) {
        ApplicationRecord r = Record(c.name, u"Pics");
        r.pictureName = c.name;
        r.picture = c.bytes;
        AddRecord(catalog_, r, false);
    }
    settings_.storeImages = false;
    ASSERT_TRUE(SaveDataFile(file_));

    Catalog loaded;
    Settings s = NewSettings();
    ASSERT_TRUE(LoadCatalog(file_.path, loaded, s, false, nullptr).ok);
    ASSERT_EQ(loaded.records.size(), cases.size());
    std::vector<std::u16string> keys;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const ApplicationRecord& r = loaded.records[i];
        SCOPED_TRACE(platform::ToUtf8(c.name));
        EXPECT_EQ(r.pictureName, c.savedAs);
        std::u16string key = r.pictureName;
        for (char16_t& ch : key) ch = ch < 128 ? static_cast<char16_t>(std::toupper(ch)) : ch;
        EXPECT_EQ(std::count(keys.begin(), keys.end(), key), 0);
        keys.push_back(key);
        Bytes stored;
        const bool inFolder = platform::ReadWholeFile(images + r.pictureName, stored);
        EXPECT_EQ(inFolder, c.inFolder);
        const Bytes expected = c.bytes.empty() ? blue : c.bytes;
        platform::Image want, got;
        if (!c.inFolder) {
            EXPECT_EQ(r.picture, expected);
        } else if (platform::DecodeImage(expected, want)) {
            ASSERT_TRUE(platform::DecodeImage(stored, got));
            EXPECT_EQ(got.pixels, want.pixels);
        } else {
            EXPECT_EQ(stored, expected);
        }
    }
    // Nothing was written anywhere but into the pictures folder.
    EXPECT_EQ(platform::ListFiles(folder_), (std::vector<std::u16string>{u"Kodrinxml"}));
    EXPECT_EQ(platform::ListFiles(images).size(), cases.size() - 1);

    // An export of one category names the files as the data file does.
    catalog_.records[2].categories = {u"Other"};
    SaveOptions o;
    o.dataFile = file_.path;
    ASSERT_TRUE(SaveCatalog(catalog_, settings_, Path(u"pics.xml"), u"Pics", o));
    Catalog exported;
    ASSERT_TRUE(LoadCatalog(Path(u"pics.xml"), exported, s, false, nullptr).ok);
    ASSERT_EQ(exported.records.size(), cases.size() - 1);
    EXPECT_EQ(exported.records[2].pictureName, u"LOGO (3).PNG");
}

// A stored full path is read only when it leads to a picture: a loaded or
// imported file cannot pull any other local file into a record (and from
// there into an export).
TEST_F(DataFileTest, FullPicturePathsReadOnlyPictures) {
    const Bytes png = SmallPng();
    const std::u16string secret = u"-----BEGIN OPENSSH PRIVATE KEY-----\r\nb3BlbnNzaC1rZXktdjEAAAAA\r\n";
    ASSERT_TRUE(platform::WriteFileAtomically(Path(u"logo.png"), png));
    ASSERT_TRUE(platform::WriteFileAtomically(
        Path(u"id_rsa"), Bytes(reinterpret_cast<const std::uint8_t*>(secret.data()),
                               reinterpret_cast<const std::uint8_t*>(secret.data() + secret.size()))));
    ASSERT_TRUE(platform::WriteFileAtomically(Path(u"fake.png"), Bytes{137, 'P', 'N', 'G', 13, 10, 26, 10, 0}));
    auto markup = [&](std::u16string_view pictureName) {
        return u"<KODRIN>\r\n<DATAVERSION>1000</DATAVERSION>\r\n<APPLICATIONLIST>\r\n<APPLICATION>\r\n<PICTURENAME>" +
               std::u16string(pictureName) + u"</PICTURENAME>\r\n</APPLICATION>\r\n</APPLICATIONLIST>\r\n</KODRIN>\r\n";
    };
    struct Case {
        std::u16string pictureName;
        bool taken;
        const char16_t* name;
    };
    const Case cases[] = {
        {Path(u"logo.png"), true, u"logo.png"},
        {Path(u"id_rsa"), false, u"id_rsa"},
        {Path(u"fake.png"), false, u"fake.png"},
        {u"..\\..\\id_rsa", false, u"id_rsa"},
        {u"../../id_rsa", false, u"id_rsa"},  // no "\\": never read, and no folder in the name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::ToUtf8(c.pictureName));
        const std::u16string doc = markup(c.pictureName);
        ASSERT_TRUE(platform::WriteFileAtomically(
            Path(u"in.xml"), Bytes(reinterpret_cast<const std::uint8_t*>(doc.data()),
                                   reinterpret_cast<const std::uint8_t*>(doc.data() + doc.size()))));
        for (const bool add : {false, true}) {
            ASSERT_TRUE(LoadDataFile(file_, Path(u"in.xml"), false, add).ok);
            ASSERT_FALSE(catalog_.records.empty());
            const ApplicationRecord& r = catalog_.records.back();
            EXPECT_EQ(r.picture, c.taken ? png : Bytes{});
            EXPECT_EQ(r.pictureName, c.name);
        }
    }
}

// A picture file holds what the screen shows: 24 bits a pixel, with the
// transparent parts black, whatever encoder the name chooses.
TEST_F(DataFileTest, SavedPicturesAreOpaqueWithTransparencyBlack) {
    platform::Image image;
    image.width = 2;
    image.height = 2;
    image.pixels = {255, 255, 255, 0,   10, 200, 30, 255,  //
                    200, 100, 50, 128,  0, 0, 255, 255};
    ApplicationRecord r;
    ASSERT_TRUE(platform::EncodeImage(image, platform::ImageFormat::Png, r.picture));
    const std::u16string folder = Path(u"flat");
    for (const std::u16string name : {u"clear.png", u"clear.bmp", u"clear.gif"}) {
        SCOPED_TRACE(platform::ToUtf8(name));
        r.pictureName = name;
        ASSERT_TRUE(SavePicture(r, folder));
        const Bytes saved = Read(folder + u"\\" + name);
        if (name != u"clear.png") {
            ASSERT_GE(saved.size(), 54u);
            EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 2), (Bytes{'B', 'M'}));
            EXPECT_EQ(saved[28], 24);  // bits per pixel
        } else {
            ASSERT_GE(saved.size(), 26u);
            EXPECT_EQ(saved[25], 2);  // colour type: RGB without alpha
        }
        platform::Image back;
        ASSERT_TRUE(platform::DecodeImage(saved, back));
        ASSERT_EQ(back.pixels.size(), 16u);
        EXPECT_EQ(Bytes(back.pixels.begin(), back.pixels.begin() + 8), (Bytes{0, 0, 0, 255, 10, 200, 30, 255}));
        EXPECT_EQ(back.pixels[8], 100);  // 200 * 128 / 255
        EXPECT_EQ(back.pixels[9], 50);
        EXPECT_EQ(back.pixels[11], 255);
    }
}

TEST_F(DataFileTest, LoadPictureFileReadsFullPathsAndKeepsTheName) {
    const Bytes png = SmallPng();
    ASSERT_TRUE(platform::WriteFileAtomically(Path(u"logo.png"), png));
    ApplicationRecord r;
    r.picture = {1, 2, 3};
    LoadPictureFile(Path(u"logo.png"), r, false);
    EXPECT_EQ(r.picture, png);
    EXPECT_EQ(r.pictureName, u"logo.png");

    // A file that cannot be read leaves the name and no bytes.
    LoadPictureFile(Path(u"gone.png"), r, true);
    EXPECT_TRUE(r.picture.empty());
    EXPECT_EQ(r.pictureName, u"gone.png");

    // A bare name only names the picture unless bare names are accepted;
    // an empty path leaves no picture at all.
    r.picture = png;
    LoadPictureFile(u"logo.png", r, false);
    EXPECT_TRUE(r.picture.empty());
    EXPECT_EQ(r.pictureName, u"logo.png");
    LoadPictureFile(u"", r, true);
    EXPECT_TRUE(r.picture.empty());
    EXPECT_EQ(r.pictureName, u"");
}

TEST_F(DataFileTest, StoredPicturesTravelInTheDocument) {
    const Bytes png = SmallPng();
    ApplicationRecord r = Record(u"shot", u"Pics");
    r.pictureName = u"shot.png";
    r.picture = png;
    AddRecord(catalog_, r, false);
    ASSERT_TRUE(SaveCatalog(catalog_, settings_, file_.path, u""));
    EXPECT_FALSE(platform::FolderExists(PicturesFolder(file_.path)));
    Catalog loaded;
    Settings s = NewSettings();
    ASSERT_TRUE(LoadCatalog(file_.path, loaded, s, false, nullptr).ok);
    ASSERT_EQ(loaded.records.size(), 1u);
    EXPECT_EQ(loaded.records[0].picture, png);
}

TEST_F(DataFileTest, CopyPicturesFolderCopiesEveryFile) {
    const std::u16string from = Path(u"a\\Kodrinxml");
    const std::u16string to = Path(u"b\\c\\Kodrin.xml");
    ASSERT_TRUE(platform::CreateFolders(PicturesFolder(from)));
    ASSERT_TRUE(platform::WriteFileAtomically(PicturesFolder(from) + u"one.png", Bytes{1}));
    ASSERT_TRUE(platform::WriteFileAtomically(PicturesFolder(from) + u"two.bmp", Bytes{2, 2}));
    ASSERT_TRUE(platform::CreateFolders(PicturesFolder(to)));
    ASSERT_TRUE(platform::WriteFileAtomically(PicturesFolder(to) + u"one.png", Bytes{9}));
    EXPECT_TRUE(CopyPicturesFolder(from, to));
    EXPECT_EQ(platform::ListFiles(PicturesFolder(to)), (std::vector<std::u16string>{u"one.png", u"two.bmp"}));
    EXPECT_EQ(Read(PicturesFolder(to) + u"one.png"), Bytes{1});
    EXPECT_EQ(Read(PicturesFolder(to) + u"two.bmp"), (Bytes{2, 2}));
    // Into the same folder: nothing changes.
    EXPECT_TRUE(CopyPicturesFolder(from, Path(u"a\\Other.xml")));
    EXPECT_EQ(Read(PicturesFolder(from) + u"one.png"), Bytes{1});
    // No pictures folder at the source: an empty one at the target.
    EXPECT_TRUE(CopyPicturesFolder(Path(u"none\\Kodrinxml"), Path(u"d\\Kodrinxml")));
    EXPECT_TRUE(platform::FolderExists(PicturesFolder(Path(u"d\\Kodrinxml"))));
}

// A catalog large enough that its save takes several pieces of the writer.
Catalog LargeCatalog() {
    Catalog c;
    AddCategory(c, u"Big");
    std::u16string comment(2000, u'x');
    for (int i = 0; i < 2000; ++i) {
        ApplicationRecord r = Record(u"Program " + platform::FromUtf8(std::to_string(i)), u"Big");
        r.comments = comment;
        AddRecord(c, std::move(r), false);
    }
    return c;
}

// Saves LargeCatalog to target and stops itself half-way through the write;
// `halfway` is called there and never returns.
void SaveUntilStopped(const std::u16string& target, const std::function<void()>& halfway) {
    const Catalog c = LargeCatalog();
    const std::size_t size = Document(c, NewSettings()).size() * 2;
    WriteFault fault;
    fault.on_progress = [&](std::uint64_t written) {
        if (written >= size / 2) halfway();
    };
    platform::SetWriteFaultForTesting(fault);
    SaveCatalog(c, NewSettings(), target, u"");
}

#ifdef _WIN32
std::wstring EnvironmentValue(const wchar_t* name) {
    wchar_t buffer[1024];
    const DWORD n = ::GetEnvironmentVariableW(name, buffer, 1024);
    return n > 0 && n < 1024 ? std::wstring(buffer, n) : std::wstring();
}

// The saver of KilledSaveLeavesThePreviousCatalog, run in a process of its own.
TEST(DataFileChild, DISABLED_SaveUntilKilled) {
    const std::wstring target = EnvironmentValue(L"KODRIN_TEST_DATAFILE");
    const std::wstring marker = EnvironmentValue(L"KODRIN_TEST_MARKER");
    ASSERT_FALSE(target.empty());
    SaveUntilStopped(std::u16string(reinterpret_cast<const char16_t*>(target.c_str())), [&] {
        const HANDLE h = ::CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ::CloseHandle(h);
        ::Sleep(INFINITE);
    });
}

// Starts this program again to run only DataFileChild.DISABLED_SaveUntilKilled
// and kills it once it reports that it is half-way through the save.
bool KillSaverHalfway(const std::u16string& target, const std::u16string& marker) {
    ::SetEnvironmentVariableW(L"KODRIN_TEST_DATAFILE", reinterpret_cast<const wchar_t*>(target.c_str()));
    ::SetEnvironmentVariableW(L"KODRIN_TEST_MARKER", reinterpret_cast<const wchar_t*>(marker.c_str()));
    const bool ready = test::RunChildTestUntilMarker(L"DataFileChild.DISABLED_SaveUntilKilled", marker);
    platform::RemoveFile(marker);
    return ready;
}
#else
bool KillSaverHalfway(const std::u16string& target, const std::u16string&) {
    int ready[2];
    if (::pipe(ready) != 0) return false;
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        SaveUntilStopped(target, [&] {
            const char c = 'x';
            (void)!::write(ready[1], &c, 1);
            for (;;) ::pause();
        });
        ::_exit(3);  // not reached: killed half-way
    }
    ::close(ready[1]);
    char c = 0;
    const bool halfway = ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    return halfway && WIFSIGNALED(status);
}
#endif

TEST_F(DataFileTest, KilledSaveLeavesThePreviousCatalog) {
    const Catalog before = SampleCatalog();
    Settings s = SampleSettings();
    ASSERT_TRUE(SaveCatalog(before, s, file_.path, u""));
    const Bytes old = Read(file_.path);
    ASSERT_TRUE(KillSaverHalfway(file_.path, Path(u"marker")));

    EXPECT_EQ(Read(file_.path), old);
    EXPECT_EQ(LoadedDocument(file_.path), Document(before, s));
    // The half-written temporary file is the only other trace; it is no data file.
    std::vector<std::u16string> others;
    for (const auto& f : platform::ListFiles(folder_))
        if (f != u"Kodrinxml") others.push_back(f);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].rfind(u"Kodrinxml.", 0), 0u);
    // Loading the data file clears the leftover away.
    ASSERT_TRUE(LoadDataFile(file_, file_.path, false, false).ok);
    EXPECT_FALSE(platform::FileExists(Path(others[0])));
    // The next save goes through.
    const Catalog large = LargeCatalog();
    ASSERT_TRUE(SaveCatalog(large, s, file_.path, u""));
    EXPECT_EQ(LoadedDocument(file_.path), Document(large, s));
}

}  // namespace
}  // namespace kodrin
