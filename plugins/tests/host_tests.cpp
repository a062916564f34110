// The plug-in libraries as a host meets them: every test runs the plughost
// harness on a script, natively or (TG_PLUGIN_RUNNER=wine) the Windows build
// under wine, and checks what the harness reports and what it left on disk.
#include "test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

using namespace tgtest;

namespace {

class PluginHost : public ::testing::Test {
protected:
    void SetUp() override {
        harness_ = Harness::from_env();
        std::string why = harness_.unavailable();
        if (!why.empty())
            GTEST_SKIP() << why;
        ASSERT_FALSE(dir_.path().empty());
    }

    RunResult run(const std::string &lib, const std::vector<std::string> &script,
                  const std::string &stdin_bytes = "",
                  const std::vector<std::string> &prefix = {}) {
        RunResult r = harness_.run(lib, script, dir_.path(), stdin_bytes, prefix);
        EXPECT_EQ(r.status, 0) << r.err;
        return r;
    }

    std::string at(const std::string &name) const { return dir_ / name; }

    Harness harness_;
    TempDir dir_;
};

// ---------------------------------------------------------------- protocol

TEST_F(PluginHost, TablesListTheFunctionsAndTheirExports) {
    struct Library {
        const char *name;
        const char *table;                 // expected "table" line
        std::vector<std::string> exports;  // export names, in table order
    };
    const Library libraries[] = {
        {"wildcmp", "table\tsame\tIsWildcmp", {"IsWildcmp"}},
        {"diskops", "table\tsame\tRemoveFile\tRenameFile\tMoveFile\tCopyFile\tMakeDir\tRemoveDir",
         {"fRemoveFile", "fRenameFile", "fMoveFile", "fCopyFile", "fMakeDir", "fRemoveDir"}},
        {"inputbox", "table\tsame\tGetEditBox", {"GetEditBox"}},
    };
    for (const Library &lib : libraries) {
        SCOPED_TRACE(lib.name);
        std::vector<std::string> script = {"table", "sym\tInquireFunction"};
        for (const std::string &e : lib.exports)
            script.push_back("sym\t" + e);
        RunResult r = run(lib.name, script);
        ASSERT_EQ(r.lines.size(), script.size()) << r.err;
        EXPECT_EQ(r.lines[0], lib.table);
        EXPECT_EQ(r.lines[1], "sym\tInquireFunction\t-1");  // exported, not listed
        for (size_t i = 0; i < lib.exports.size(); ++i)
            EXPECT_EQ(r.lines[2 + i], "sym\t" + lib.exports[i] + "\t" + std::to_string(i));
    }
}

// ---------------------------------------------------------------- wildcmp

struct WildCase {
    const char *value;    // script escapes: \xHH, \t
    const char *pattern;
    const char *slots;    // output slots, each preceded by a tab
    const char *expect;   // harness line: result, then each output
};

// \x81\x40 is the full-width space; \x81..\x9F and \xE0..\xFF are lead bytes.
const WildCase kWildCases[] = {
    {"  Hello World", "hello%*d", "", "1"},
    {"x=12,y=-3", "x=%d,y=%d", "\ti\ti", "1\t12\t-3"},
    {"pos 3.25", "pos%f", "\ti", "1\t325000"},
    {"name:red apple;", "name:%s;", "\tb:16", "1\tred apple"},
    {"abc", "ABC", "", "1"},
    {"abc", "%AABC", "", "0"},
    {"abc", "ABC", "", "1"},  // the case mode does not outlive a call
    {"ABC", "%AABC%a", "", "1"},
    {"abc", "%AABC%aabc", "", "0"},
    {"ABCabc", "%AABC%aABC", "", "1"},
    {"50%", "%d%%", "\ti", "1\t50"},
    {"a b", "a b", "", "0"},
    {"abc  ", "abc", "", "1"},
    {"abcd", "abc", "", "0"},
    {"ab", "ab%x", "", "2"},
    {"a", "a%", "", "2"},
    {"zz", "ab%x", "", "0"},
    {"a b", "%c%c", "\ti\ti", "1\t97\t98"},
    {"\\xA5", "%c", "\ti", "1\t-91"},
    {"", "%c", "\ti", "0\t-1414812757"},  // -1414812757: slot not written
    {"7", "%s", "\tb:2", "1\t7"},  // exactly value length + 1
    {"ab cd  ", "%s", "\tb:8", "1\tab cd  "},
    {"abc", "%s;", "\tb:4", "0\tabc#\\!"},  // failed capture: no NUL
    {"-", "%d", "\ti", "1\t0"},
    {"4294967297,-2147483649", "%d,%d", "\ti\ti", "1\t1\t2147483647"},
    {"1,x", "%d,%d", "\ti\ti", "0\t1\t-1414812757"},  // earlier outputs stay
    {"12.345,-0.5,.25,3,0.00001,2.675", "%f,%f,%f,%f,%f,%f", "\ti\ti\ti\ti\ti\ti",
     "1\t1234500\t-50000\t25000\t300000\t1\t267500"},
    {"99999999999,123456789012345.6,-123456789012345.6", "%f,%f,%f", "\ti\ti\ti",
     "1\t1874819424\t-350296064\t350296064"},
    {"1.2.3", "%f", "\ti", "0\t-1414812757"},
    // The first fraction digit weighs single-precision 0.1: a double 0.1 gives 301099.
    {"3.011,0.011", "%f,%f", "\ti\ti", "1\t301100\t1100"},
    {"key%5", "%s%d", "\tb:6\ti", "0\tkey\t-1414812757"},
    {"abc", "%*x", "", "0"},
    {"abc def", "ab%*", "", "1"},
    {"\\x81\\x40\\x81\\x40x=5", "x=%d", "\ti", "1\t5"},
    {"a\\x81\\x40b\\t", "ab", "", "1"},
    {"\\tx", "x", "", "1"},
    {"\\x82a", "\\x82A", "", "0"},     // trail bytes compare exactly
    {"\\x82a", "\\x82a", "", "1"},
    {"\\x81%d", "\\x81%d", "", "1"},   // a trail byte is not a specifier
    {"\\x81", "\\x81", "", "1"},       // lead byte at the end of both strings
    {"a\\x81", "a\\x81b", "", "0"},
    // Lead-byte bounds: 0x80..0x9F and 0xE0..0xFF take the next byte exactly;
    // 0x7F and 0xA0..0xDF are single bytes, so the 'a' after them folds.
    {"\\x7Fa", "\\x7FA", "", "1"},
    {"\\x80a", "\\x80A", "", "0"},
    {"\\x9Fa", "\\x9FA", "", "0"},
    {"\\xA0a", "\\xA0A", "", "1"},
    {"\\xDFa", "\\xDFA", "", "1"},
    {"\\xE0a", "\\xE0A", "", "0"},
    {"\\xFFa", "\\xFFA", "", "0"},
    // Only a..z fold: the bytes 32 above @ [ \\ ] ^ are other characters.
    {"`", "@", "", "0"},
    {"@", "`", "", "0"},
    {"{|}~", "[\\\\]^", "", "0"},
    {"\\xC1", "\\xE1", "", "0"},
};

TEST_F(PluginHost, WildcmpMatchesAndExtracts) {
    std::vector<std::string> script;
    std::vector<std::string> expected;
    for (const WildCase &c : kWildCases) {
        script.push_back(std::string("call\tIsWildcmp\ts:") + c.value + "\ts:" + c.pattern + c.slots);
        expected.push_back(c.expect);
    }
    RunResult r = run("wildcmp", script);
    ASSERT_EQ(r.lines.size(), script.size()) << r.err;
    for (size_t i = 0; i < script.size(); ++i)
        EXPECT_EQ(r.lines[i], expected[i]) << "value/pattern: " << kWildCases[i].value << " / "
                                           << kWildCases[i].pattern;
}

// ---------------------------------------------------------------- diskops

std::string bytes_of(size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = (char)((i * 131 + seed * 7 + (i >> 8)) & 0xFF);
    return s;
}

class Diskops : public PluginHost {
protected:
    void put(const std::string &name, const std::string &bytes) {
        ASSERT_TRUE(write_file(at(name), bytes)) << name;
    }
    void expect_file(const std::string &name, const std::string &bytes) {
        std::string got;
        ASSERT_TRUE(read_file(at(name), &got)) << name << " is missing";
        EXPECT_TRUE(got == bytes) << name << ": " << got.size() << " bytes, expected "
                                  << bytes.size();
    }
    void expect_gone(const std::string &name) { EXPECT_FALSE(exists(at(name))) << name; }
};

TEST_F(Diskops, FileOperations) {
    const std::string s0, s512 = bytes_of(512, 1), s700 = bytes_of(700, 2);
    put("empty.src", s0);
    put("s512.src", s512);
    put("s700.src", s700);
    put("old.dst", std::string(1000, 'X'));
    put("same.txt", "precious");
    ASSERT_EQ(mkdir(at("sub").c_str(), 0777), 0);
    ASSERT_EQ(link(at("same.txt").c_str(), at("same.lnk").c_str()), 0);
    put("r1.txt", "one");
    put("r2.txt", "two");
    put("r3.txt", "three");
    put("m1.txt", "move me");
    put("m2.txt", "replaced");
    put("del.txt", "x");
    put("ro.txt", "read-only");
    ASSERT_EQ(chmod(at("ro.txt").c_str(), 0444), 0);
    ASSERT_EQ(mkdir(at("full").c_str(), 0777), 0);
    put("full/keep.txt", "k");
    ASSERT_EQ(mkdir(at("empty").c_str(), 0777), 0);
    ASSERT_EQ(mkdir(at("adir").c_str(), 0777), 0);

    struct Call {
        const char *line;
        const char *result;
    };
    const Call calls[] = {
        {"CopyFile\ts:empty.src\ts:empty.dst", "0"},
        {"CopyFile\ts:s512.src\ts:s512.dst", "0"},
        {"CopyFile\ts:s700.src\ts:s700.dst", "0"},
        {"CopyFile\ts:s512.src\ts:old.dst", "0"},
        {"CopyFile\ts:nosuch.src\ts:nosuch.dst", "-1"},
        {"CopyFile\ts:s512.src\ts:nodir/x.dst", "-1"},
        {"CopyFile\ts:adir\ts:adir.dst", "-1"},  // a folder cannot be read as a file
        // The same file under one or several names is refused, untouched.
        {"CopyFile\ts:same.txt\ts:same.txt", "-1"},
        {"CopyFile\ts:same.txt\ts:sub/../same.txt", "-1"},
        {"CopyFile\ts:same.txt\ts:same.lnk", "-1"},
        {"MoveFile\ts:same.txt\ts:same.txt", "-1"},
        {"MoveFile\ts:same.lnk\ts:./same.txt", "-1"},
        {"RenameFile\ts:r1.txt\ts:r2.txt", "-1"},
        {"RenameFile\ts:r3.txt\ts:r4.txt", "0"},
        // Onto its own name, however spelled: done, nothing changes.
        {"RenameFile\ts:r4.txt\ts:r4.txt", "0"},
        {"RenameFile\ts:r4.txt\ts:sub/../r4.txt", "0"},
        {"RenameFile\ts:nosuch.src\ts:nosuch.src", "-1"},
        {"MoveFile\ts:m1.txt\ts:m2.txt", "0"},
        {"MoveFile\ts:nosuch.src\ts:m3.txt", "-1"},
        {"RemoveFile\ts:del.txt", "0"},
        {"RemoveFile\ts:del.txt", "-1"},
        {"RemoveFile\ts:empty", "-1"},
        {"RemoveFile\ts:ro.txt", "-1"},  // a read-only file is refused
        {"MakeDir\ts:newdir", "0"},
        {"MakeDir\ts:full", "0"},
        {"MakeDir\ts:no/such/levels", "0"},
        {"RemoveDir\ts:full", "0"},
        {"RemoveDir\ts:empty", "0"},
    };
    std::vector<std::string> script;
    for (const Call &c : calls)
        script.push_back(std::string("call\t") + c.line);
    RunResult r = run("diskops", script);
    ASSERT_EQ(r.lines.size(), script.size()) << r.err;
    for (size_t i = 0; i < script.size(); ++i)
        EXPECT_EQ(r.lines[i], calls[i].result) << calls[i].line;

    expect_file("empty.dst", s0);
    expect_file("s512.dst", s512);
    expect_file("s700.dst", s700);
    expect_file("old.dst", s512);
    expect_gone("nosuch.dst");
    expect_gone("nodir");
    expect_gone("adir.dst");
    expect_file("same.txt", "precious");
    expect_file("r1.txt", "one");
    expect_file("r2.txt", "two");
    expect_gone("r3.txt");
    expect_file("r4.txt", "three");
    expect_gone("m1.txt");
    expect_file("m2.txt", "move me");
    expect_gone("m3.txt");
    expect_gone("del.txt");
    expect_file("ro.txt", "read-only");
    expect_gone("empty");
    EXPECT_TRUE(is_dir(at("newdir")));
    expect_file("full/keep.txt", "k");
    expect_gone("no");
}

// A rename onto another file system moves the file (copy, then delete), but
// never over an existing target.
TEST_F(Diskops, RenameAcrossFileSystemsMoves) {
    struct stat here;
    ASSERT_EQ(stat(dir_.path().c_str(), &here), 0);
    std::string other;
    for (const char *base : {"/dev/shm", "/run/shm", "/run/user"}) {
        struct stat st;
        if (stat(base, &st) != 0 || st.st_dev == here.st_dev || access(base, W_OK) != 0)
            continue;
        std::string tmpl = std::string(base) + "/tg_rename_XXXXXX";
        if (mkdtemp(&tmpl[0])) {
            other = tmpl;
            break;
        }
    }
    if (other.empty())
        GTEST_SKIP() << "no second writable file system here";
    const std::string s700 = bytes_of(700, 5);
    put("x.txt", s700);
    put("y.txt", "mine");
    ASSERT_TRUE(write_file(other + "/y.txt", "theirs"));
    RunResult r = run("diskops", {"call\tRenameFile\ts:x.txt\ts:" + other + "/x.txt",
                                  "call\tRenameFile\ts:y.txt\ts:" + other + "/y.txt"});
    EXPECT_EQ(r.lines, (std::vector<std::string>{"0", "-1"})) << r.err;
    std::string moved, kept;
    EXPECT_TRUE(read_file(other + "/x.txt", &moved));
    EXPECT_TRUE(moved == s700);
    EXPECT_TRUE(read_file(other + "/y.txt", &kept));
    EXPECT_EQ(kept, "theirs");
    expect_gone("x.txt");
    expect_file("y.txt", "mine");
    unlink((other + "/x.txt").c_str());
    unlink((other + "/y.txt").c_str());
    rmdir(other.c_str());
}

// Copies and moves that fail half-way leave no partial target, and a move whose
// final deletion fails reports it and keeps both files.
TEST_F(Diskops, FailuresAfterTheTargetIsOpen) {
    const std::string s512 = bytes_of(512, 3), s700 = bytes_of(700, 4);
    put("s512.src", s512);
    put("s700.src", s700);
    // A source that opens but fails its first read (offset 0 of a process's
    // memory is never mapped): the target was created and is deleted again.
    RunResult rr = run("diskops", {"call\tCopyFile\ts:/proc/self/mem\ts:mem.dst",
                                   "call\tMoveFile\ts:/proc/self/mem\ts:mem2.dst"});
    EXPECT_EQ(rr.lines, (std::vector<std::string>{"-1", "-1"})) << rr.err;
    expect_gone("mem.dst");
    expect_gone("mem2.dst");
    if (!harness_.wine) {
        // A 600-byte file-size limit: 700 bytes cannot be written.
        RunResult r = run("diskops",
                          {"call\tCopyFile\ts:s700.src\ts:big.dst",
                           "call\tMoveFile\ts:s700.src\ts:big2.dst",
                           "call\tCopyFile\ts:s512.src\ts:small.dst"},
                          "", {"prlimit", "--fsize=600", "--"});
        EXPECT_EQ(r.lines, (std::vector<std::string>{"-1", "-1", "0"})) << r.err;
        expect_gone("big.dst");
        expect_gone("big2.dst");
        expect_file("s700.src", s700);
        expect_file("small.dst", s512);

        // A source that can be read but not deleted.
        r = run("diskops", {"call\tMoveFile\ts:/proc/self/status\ts:status.txt"});
        EXPECT_EQ(r.lines, (std::vector<std::string>{"-1"})) << r.err;
        std::string copied;
        EXPECT_TRUE(read_file(at("status.txt"), &copied));
        EXPECT_EQ(copied.compare(0, 5, "Name:"), 0);
    } else {
        // A read-only file cannot be deleted on Windows.
        ASSERT_EQ(chmod(at("s512.src").c_str(), 0444), 0);
        RunResult r = run("diskops", {"call\tMoveFile\ts:s512.src\ts:moved.dst",
                                      "call\tRemoveFile\ts:s512.src"});
        EXPECT_EQ(r.lines, (std::vector<std::string>{"-1", "-1"})) << r.err;
        expect_file("s512.src", s512);
        expect_file("moved.dst", s512);
    }
}

// ---------------------------------------------------------------- inputbox

// Outside Windows the dialog is a terminal line: Enter confirms, the text is
// cut to 1023 bytes, and end of input leaves the previous text.  The Windows
// dialog is tested under Xvfb by inputbox_dialog.sh.
TEST_F(PluginHost, InputboxTerminalLayer) {
    if (harness_.wine)
        GTEST_SKIP() << "the Windows dialog is covered by plugins.wine.InputboxDialog";
    const std::string long_text(1500, 'x');
    RunResult r = run("inputbox",
                      {"call\tGetEditBox\ts:Your name?\tb:1024", "call\tGetEditBox\ts:Again\tb:1024",
                       "call\tGetEditBox\ts:Long\tb:1024", "call\tGetEditBox\ts:Closed\tb:1024"},
                      "abc\n\n" + long_text + "\n");
    ASSERT_EQ(r.lines.size(), 4u) << r.err;
    EXPECT_EQ(r.lines[0], "1\tabc");
    EXPECT_EQ(r.lines[1], "1\t");
    EXPECT_EQ(r.lines[2], "1\t" + std::string(1023, 'x'));
    EXPECT_EQ(r.lines[3], "1\t" + std::string(1023, 'x'));
    EXPECT_NE(r.err.find("Your name?"), std::string::npos);
}

}  // namespace
