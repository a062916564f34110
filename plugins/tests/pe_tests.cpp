// Checks the Windows builds as files: 32-bit x86 images, exports by their plain
// names, imports from system DLLs only (no mingw runtime DLL), and the input
// box's dialog template.  Reads the PE format directly; needs no wine.
#include "test_support.h"

#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>
#include <strings.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace tgtest;

namespace {

// Holds a whole PE file in memory and resolves RVAs to file offsets through the section table;
// load must succeed before any other member is used, since every later lookup goes through pe_,
// opt_ and sections_.
class PeImage {
public:
    bool load(const std::string &path) {
        // Both header signatures are checked, the second at the offset stored at 0x3C; a file too
        // short to hold them reads as zeros and is rejected.
        if (!read_file(path, &data_) || u16(0) != 0x5A4D)
            return false;
        pe_ = u32(0x3C);
        if (u32(pe_) != 0x00004550)
            return false;
        // The COFF header follows the 4-byte signature: machine at +0, section count at +2,
        // optional-header size at +16, and the optional header starts 20 bytes in.
        const uint32_t coff = pe_ + 4;
        machine_ = u16(coff);
        const uint16_t sections = u16(coff + 2);
        const uint16_t optional_size = u16(coff + 16);
        opt_ = coff + 20;
        if (u16(opt_) != 0x10B)  // PE32
            return false;
        // Section headers are 40 bytes each and follow the optional header. The span is the larger
        // of the virtual size (+8) and the raw size (+16), so an RVA inside either one still maps
        // to the file.
        uint32_t s = opt_ + optional_size;
        for (uint16_t i = 0; i < sections; ++i, s += 40)
            sections_.push_back({u32(s + 12), std::max(u32(s + 8), u32(s + 16)), u32(s + 20)});
        return true;
    }

    uint16_t machine() const { return machine_; }

    // RVA and size of data directory i (0 exports, 1 imports, 2 resources).
    uint32_t dir_rva(int i) const { return u32(opt_ + 96 + 8 * i); }
    uint32_t dir_size(int i) const { return u32(opt_ + 96 + 8 * i + 4); }

    // Linear search of the sections. An RVA outside every section yields 0, which callers then
    // read as an ordinary file offset.
    uint32_t offset(uint32_t rva) const {
        for (const Section &s : sections_)
            if (rva >= s.rva && rva < s.rva + s.size)
                return rva - s.rva + s.raw;
        return 0;
    }
    // Little-endian read. A word running past the end reads as 0, so truncated or bad offsets give
    // zeros instead of reading out of bounds.
    uint16_t u16(uint32_t off) const {
        return off + 2 <= data_.size() ? (uint16_t)((uint8_t)data_[off] | (uint8_t)data_[off + 1] << 8) : 0;
    }
    // Two halves, low word first. If only part of the dword is in the file, the missing half
    // counts as 0.
    uint32_t u32(uint32_t off) const { return u16(off) | (uint32_t)u16(off + 2) << 16; }
    std::string cstr(uint32_t off) const {
        if (off >= data_.size())
            return "";
        // strnlen is capped at the remaining bytes, so a name with no NUL stops at the end of the
        // file.
        return std::string(data_.c_str() + off, strnlen(data_.c_str() + off, data_.size() - off));
    }

    std::set<std::string> exports() const {
        std::set<std::string> names;
        if (!dir_size(0))
            return names;
        const uint32_t d = offset(dir_rva(0));
        // Export directory: +24 is the number of names and +32 the RVA of the name-pointer table,
        // whose 4-byte entries are name RVAs. A set is returned, so the comparison ignores table
        // order.
        const uint32_t count = u32(d + 24), table = offset(u32(d + 32));
        for (uint32_t i = 0; i < count; ++i)
            names.insert(cstr(offset(u32(table + 4 * i))));
        return names;
    }

    std::vector<std::string> imports() const {
        std::vector<std::string> names;
        if (!dir_size(1))
            return names;
        // Import descriptors are 20 bytes each, with the DLL name RVA at +12; the list ends at the
        // first descriptor whose name field is zero.
        for (uint32_t d = offset(dir_rva(1)); u32(d + 12) != 0; d += 20)
            names.push_back(cstr(offset(u32(d + 12))));
        return names;
    }

    // File offset and size of resource type/id/language, or false.
    bool resource(uint32_t type, uint32_t id, uint32_t lang, uint32_t *off, uint32_t *size) const {
        if (!dir_size(2))
            return false;
        const uint32_t base = offset(dir_rva(2));
        uint32_t dir = base;
        const uint32_t path[3] = {type, id, lang};
        // Walks the three resource levels (type, id, language). Each directory has a 16-byte
        // header whose named and id entry counts at +12 and +14 are added together, followed by
        // 8-byte entries.
        for (int level = 0; level < 3; ++level) {
            const uint32_t entries = u16(dir + 12) + u16(dir + 14);
            uint32_t next = 0;
            bool found = false;
            for (uint32_t e = 0; e < entries && !found; ++e) {
                const uint32_t entry = dir + 16 + 8 * e;
                // Named entries have the high bit set in this field, so they can never equal the
                // small numeric ids searched for.
                if (u32(entry) == path[level]) {
                    next = u32(entry + 4);
                    found = true;
                }
            }
            if (!found)
                return false;
            // At the first two levels the entry must point to a subdirectory (high bit set) at
            // base plus the low 31 bits; at the last level it must be a data entry holding an RVA
            // and a size.
            if (level < 2) {
                if (!(next & 0x80000000u))
                    return false;
                dir = base + (next & 0x7FFFFFFFu);
            } else {
                if (next & 0x80000000u)
                    return false;
                *off = offset(u32(base + next));
                *size = u32(base + next + 4);
            }
        }
        return true;
    }

private:
    struct Section {
        uint32_t rva, size, raw;
    };
    std::string data_;
    uint32_t pe_ = 0, opt_ = 0;
    uint16_t machine_ = 0;
    std::vector<Section> sections_;
};

// TG_PLUGIN_DIR overrides the build-time directory of the Windows build.
std::string windir() { return env_or("TG_PLUGIN_DIR", TG_PLUGIN_WINDOWS_DIR); }

// Empty when the Windows build is there, else why it is not.
std::string missing_windows_build() {
    const std::string probe = windir() + "/inputbox.dll";
    if (exists(probe))
        return "";
    return "no Windows build (" + probe + "): mingw-w64 was not available; run plugins/setup.sh";
}

TEST(PluginPe, ImagesExportPlainNamesAndImportSystemDllsOnly) {
    struct Image {
        const char *file;
        std::set<std::string> exports;
    };
    const Image images[] = {
        {"wildcmp.dll", {"InquireFunction", "IsWildcmp"}},
        {"diskops.dll",
         {"InquireFunction", "fRemoveFile", "fRenameFile", "fMoveFile", "fCopyFile", "fMakeDir",
          "fRemoveDir"}},
        {"inputbox.dll", {"InquireFunction", "GetEditBox"}},
        {"plughost.exe", {}},
    };
    // Import names are compared case-insensitively, so a differently cased USER32.DLL still
    // passes.
    const char *const system_dlls[] = {"KERNEL32.dll", "msvcrt.dll", "USER32.dll"};
    const std::string missing = missing_windows_build();
    if (!missing.empty())
        GTEST_SKIP() << missing;
    for (const Image &image : images) {
        SCOPED_TRACE(image.file);
        PeImage pe;
        ASSERT_TRUE(pe.load(windir() + "/" + image.file));
        EXPECT_EQ(pe.machine(), 0x14C);  // i386
        EXPECT_EQ(pe.exports(), image.exports);
        const std::vector<std::string> imports = pe.imports();
        EXPECT_FALSE(imports.empty());
        for (const std::string &dll : imports) {
            bool allowed = false;
            for (const char *s : system_dlls)
                allowed |= strcasecmp(dll.c_str(), s) == 0;
            EXPECT_TRUE(allowed) << "imports " << dll;
        }
    }
}

// Reads a dialog template (the DIALOG form, not DIALOGEX).
class TemplateReader {
public:
    // start_ is kept so that align4 rounds relative to the start of the template and not the file.
    TemplateReader(const PeImage &pe, uint32_t start) : pe_(pe), start_(start), pos_(start) {}
    uint16_t word() {
        uint16_t v = pe_.u16(pos_);
        pos_ += 2;
        return v;
    }
    uint32_t dword() {
        uint32_t v = pe_.u32(pos_);
        pos_ += 4;
        return v;
    }
    // Reads UTF-16 units up to the terminating zero word, which is consumed but not stored.
    std::u16string text() {
        std::u16string s;
        for (uint16_t c; (c = word()) != 0;)
            s += (char16_t)c;
        return s;
    }
    // A class or title: 0xFFFF then an ordinal, or a string.
    std::u16string name_or_ordinal(uint16_t *ordinal) {
        *ordinal = 0;
        // An empty string (a single zero word) also gives an empty result with ordinal 0, which is
        // how the test tells "none" apart from an atom.
        if (pe_.u16(pos_) == 0xFFFF) {
            word();
            *ordinal = word();
            return u"";
        }
        return text();
    }
    // Example: 18 bytes past the start rounds to 20; 20 stays 20.
    void align4() { pos_ = start_ + ((pos_ - start_ + 3) & ~3u); }

private:
    const PeImage &pe_;
    uint32_t start_, pos_;
};

TEST(PluginPe, InputboxCarriesItsJapaneseDialog) {
    const std::string missing = missing_windows_build();
    if (!missing.empty())
        GTEST_SKIP() << missing;
    PeImage pe;
    ASSERT_TRUE(pe.load(windir() + "/inputbox.dll"));
    uint32_t off = 0, size = 0;
    // Type 5, id 101, language 1041. A dialog that exists only in another language fails here.
    ASSERT_TRUE(pe.resource(5 /* dialog */, 101, 1041, &off, &size))
        << "no dialog 101 in language 1041";
    // The fixed header (two dwords, the item count and four coordinates) alone takes 18 bytes.
    ASSERT_GT(size, 18u);

    TemplateReader t(pe, off);
    // Fields must be read in template order, because each read moves the reader forward.
    const uint32_t style = t.dword();
    EXPECT_EQ(style, 0x80000000u | 0x00C00000u | 0x00080000u | 0x80u | 0x40u)
        << std::hex << style;  // popup, caption, system menu, modal frame, set font
    EXPECT_EQ(t.dword(), 0u);  // extended style
    const uint16_t items = t.word();
    ASSERT_EQ(items, 3);
    EXPECT_EQ(t.word(), 0);  // x
    EXPECT_EQ(t.word(), 0);  // y
    EXPECT_EQ(t.word(), 187);
    EXPECT_EQ(t.word(), 89);
    uint16_t ordinal;
    EXPECT_TRUE(t.name_or_ordinal(&ordinal).empty());  // no menu
    EXPECT_EQ(ordinal, 0);
    EXPECT_TRUE(t.name_or_ordinal(&ordinal).empty());  // default class
    EXPECT_EQ(ordinal, 0);
    EXPECT_TRUE(t.text() == u"エディット☆ボックス");
    // The point size and face name are present only because the style includes the set-font bit
    // checked above.
    EXPECT_EQ(t.word(), 9);  // point size
    EXPECT_TRUE(t.text() == u"ＭＳ Ｐゴシック");

    struct Item {
        uint16_t id;
        uint16_t atom;  // 0x80 button, 0x81 edit, 0x82 static
        std::u16string text;
        uint32_t style;
        uint16_t x, y, cx, cy;
    };
    const uint32_t child_visible = 0x40000000u | 0x10000000u;
    // Ids 1000 and 1001 must agree with IDC_EDIT and IDC_PROMPT, which the dialog procedure looks
    // up; 1 is the OK id that ends the dialog.
    const Item expected[] = {
        {1, 0x80, u"OK", child_visible | 0x00010000u | 0x1u, 66, 61, 50, 14},
        {1000, 0x81, u"", child_visible | 0x00800000u | 0x00010000u | 0x80u, 17, 37, 154, 15},
        {1001, 0x82, u"Static", child_visible, 16, 14, 157, 15},
    };
    for (const Item &e : expected) {
        SCOPED_TRACE(e.id);
        // Every item template begins on a 4-byte boundary, after the font name or after the
        // previous item's creation-data word.
        t.align4();
        EXPECT_EQ(t.dword(), e.style);
        EXPECT_EQ(t.dword(), 0u);
        EXPECT_EQ(t.word(), e.x);
        EXPECT_EQ(t.word(), e.y);
        EXPECT_EQ(t.word(), e.cx);
        EXPECT_EQ(t.word(), e.cy);
        EXPECT_EQ(t.word(), e.id);
        EXPECT_TRUE(t.name_or_ordinal(&ordinal).empty());
        EXPECT_EQ(ordinal, e.atom);
        EXPECT_TRUE(t.name_or_ordinal(&ordinal) == e.text);
        EXPECT_EQ(t.word(), 0);  // no creation data
    }
}

}  // namespace
