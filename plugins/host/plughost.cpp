// plughost: a minimal host for the plug-in libraries.  It loads one library,
// asks it for its function table through InquireFunction and runs a script of
// calls against it, the way a host application uses a plug-in.
//
// Usage: plughost LIBRARY SCRIPT
//
// Script: one command per line, fields separated by tabs; blank lines and lines
// starting with '#' are ignored.  In fields, \\ \t \n and \xHH stand for bytes.
//   table              -> "table<TAB>same|changed<TAB>name..."  (the records in
//                         order; "same" when two InquireFunction calls agree)
//   sym NAME           -> "sym<TAB>NAME<TAB>i" where i is the index of the table
//                         record whose function is the export NAME, -1 when the
//                         export is in no record, "missing" when not exported
//   call NAME ARG...   -> "RESULT<TAB>OUT..." one OUT per output argument, or
//                         "nofunc" when the table has no such name
//   dialogtext ID      -> (Windows) while the next call runs, the first dialog box
//                         this process shows has the text of its control ID printed
//                         to standard error as "dialogtext<TAB>ID<TAB>TEXT"; how a
//                         test sees what a plug-in's dialog displays
// Arguments, each becomes one slot of the argument array:
//   s:TEXT   pointer to a NUL-terminated copy of TEXT
//   i[:N]    pointer to a 32-bit integer set to N (default -1414812757,
//            0xABABABAB) before the call; printed in decimal afterwards
//   b:N      pointer to an N-byte buffer filled with '#'; printed afterwards up
//            to its first NUL, or whole followed by \! when it holds no NUL
// Output uses the same escapes for bytes outside 0x20..0x7E.
// Exit status: 0 after running the script, 2 on bad usage or script, 3 when the
// library or its InquireFunction cannot be had.
#include "plugin_abi.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <dlfcn.h>
#include <signal.h>
#endif

namespace {

// ---- library loading ----
#ifdef _WIN32
typedef HMODULE Library;
Library open_library(const char *path) { return LoadLibraryA(path); }
void *find_symbol(Library lib, const char *name) {
    return reinterpret_cast<void *>(GetProcAddress(lib, name));
}
#else
typedef void *Library;
Library open_library(const char *path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
void *find_symbol(Library lib, const char *name) { return dlsym(lib, name); }
#endif

// ---- escapes ----
int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool unescape(const std::string &in, std::string *out) {
    out->clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') {
            out->push_back(in[i]);
            continue;
        }
        if (++i >= in.size())
            return false;
        switch (in[i]) {
        case '\\': out->push_back('\\'); break;
        case 't': out->push_back('\t'); break;
        case 'n': out->push_back('\n'); break;
        case 'x': {
            if (i + 2 >= in.size())
                return false;
            int hi = hex_digit(in[i + 1]), lo = hex_digit(in[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            out->push_back((char)(hi * 16 + lo));
            i += 2;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

std::string escape(const unsigned char *p, size_t n) {
    std::string s;
    char tmp[8];
    for (size_t i = 0; i < n; ++i) {
        if (p[i] == '\\') {
            s += "\\\\";
        } else if (p[i] >= 0x20 && p[i] < 0x7F) {
            s += (char)p[i];
        } else {
            snprintf(tmp, sizeof tmp, "\\x%02X", p[i]);
            s += tmp;
        }
    }
    return s;
}

std::vector<std::string> split_tabs(const std::string &line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

// One argument slot and the storage it points to; every value gets an
// allocation of its exact size so that a plug-in reading or writing past it
// is caught by the address sanitizer.
struct Slot {
    char kind = 0;  // 's', 'i' or 'b'
    std::unique_ptr<unsigned char[]> bytes;
    size_t size = 0;
};

bool make_slot(const std::string &desc, Slot *slot) {
    if (desc.size() < 1)
        return false;
    slot->kind = desc[0];
    std::string rest = desc.size() >= 2 && desc[1] == ':' ? desc.substr(2) : std::string();
    if (desc.size() >= 2 && desc[1] != ':')
        return false;
    switch (slot->kind) {
    case 's': {
        std::string text;
        if (!unescape(rest, &text))
            return false;
        slot->size = text.size() + 1;
        slot->bytes.reset(new unsigned char[slot->size]);
        memcpy(slot->bytes.get(), text.c_str(), slot->size);
        return true;
    }
    case 'i': {
        int32_t init = (int32_t)0xABABABABu;
        if (!rest.empty()) {
            char *end = nullptr;
            init = (int32_t)strtol(rest.c_str(), &end, 10);
            if (*end)
                return false;
        }
        slot->size = sizeof init;
        slot->bytes.reset(new unsigned char[slot->size]);
        memcpy(slot->bytes.get(), &init, sizeof init);
        return true;
    }
    case 'b': {
        char *end = nullptr;
        long n = strtol(rest.c_str(), &end, 10);
        if (rest.empty() || *end || n < 1 || n > (1 << 20))
            return false;
        slot->size = (size_t)n;
        slot->bytes.reset(new unsigned char[slot->size]);
        memset(slot->bytes.get(), '#', slot->size);
        return true;
    }
    default:
        return false;
    }
}

std::string show_slot(const Slot &slot) {
    if (slot.kind == 'i') {
        int32_t v;
        memcpy(&v, slot.bytes.get(), sizeof v);
        return std::to_string(v);
    }
    const unsigned char *p = slot.bytes.get();
    const void *nul = memchr(p, 0, slot.size);
    if (nul)
        return escape(p, (size_t)((const unsigned char *)nul - p));
    return escape(p, slot.size) + "\\!";
}

struct Host {
    Library lib;
    InquireFunctionType inquire;
};

#ifdef _WIN32
// The dialog watcher of "dialogtext": a thread that polls for a visible dialog box
// (class #32770) of this process while a call runs. By the time a dialog is
// visible its WM_INITDIALOG has run, so the control shows what the plug-in set.
struct DialogWatch {
    int control;
    HANDLE call_done;
};

BOOL CALLBACK find_own_dialog(HWND window, LPARAM found) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    char cls[16] = "";
    GetClassNameA(window, cls, sizeof cls);
    if (pid == GetCurrentProcessId() && IsWindowVisible(window) && strcmp(cls, "#32770") == 0) {
        *reinterpret_cast<HWND *>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// A dialog can be visible a moment before its control has its text (a loaded
// machine, or a window system that shows it early): the watcher reads again until
// the text is there or the call has ended, and prints what it read last.
DWORD WINAPI watch_dialog(LPVOID param) {
    DialogWatch *watch = static_cast<DialogWatch *>(param);
    char text[1024] = "";
    bool seen = false;
    do {
        HWND dialog = nullptr;
        EnumWindows(find_own_dialog, reinterpret_cast<LPARAM>(&dialog));
        if (dialog) {
            seen = true;
            text[0] = '\0';
            GetDlgItemTextA(dialog, watch->control, text, sizeof text);
            if (text[0]) break;
        }
    } while (WaitForSingleObject(watch->call_done, 50) == WAIT_TIMEOUT);
    if (seen) {
        fprintf(stderr, "dialogtext\t%d\t%s\n", watch->control,
                escape((const unsigned char *)text, strlen(text)).c_str());
        fflush(stderr);
    }
    return 0;
}
#endif

int watch_control = -1;  // control armed by "dialogtext" for the next call, or -1

// Runs one plug-in function; with a dialog watch armed, the watcher runs beside it.
int32_t call_function(PluginFunction function, void **args) {
    int control = watch_control;
    watch_control = -1;
#ifdef _WIN32
    if (control >= 0) {
        DialogWatch watch = {control, CreateEventA(nullptr, TRUE, FALSE, nullptr)};
        HANDLE thread = CreateThread(nullptr, 0, watch_dialog, &watch, 0, nullptr);
        int32_t result = function(args);
        SetEvent(watch.call_done);
        if (thread) {
            WaitForSingleObject(thread, INFINITE);
            CloseHandle(thread);
        }
        CloseHandle(watch.call_done);
        return result;
    }
#else
    (void)control;
#endif
    return function(args);
}

int run_command(const Host &host, const std::vector<std::string> &f) {
    const PluginRecord *table = host.inquire();
    if (f[0] == "table") {
        std::string line = "table\t";
        line += host.inquire() == table ? "same" : "changed";
        for (const PluginRecord *r = table; r->name || r->function; ++r) {
            line += '\t';
            line += r->name ? escape((const unsigned char *)r->name, strlen(r->name)) : "(null)";
        }
        printf("%s\n", line.c_str());
        return 0;
    }
    if (f[0] == "sym" && f.size() == 2) {
        void *address = find_symbol(host.lib, f[1].c_str());
        if (!address) {
            printf("sym\t%s\tmissing\n", f[1].c_str());
            return 0;
        }
        int index = -1;
        for (int i = 0; table[i].name || table[i].function; ++i)
            if (reinterpret_cast<void *>(table[i].function) == address)
                index = i;
        printf("sym\t%s\t%d\n", f[1].c_str(), index);
        return 0;
    }
    if (f[0] == "dialogtext" && f.size() == 2) {
        watch_control = atoi(f[1].c_str());
        return 0;
    }
    if (f[0] == "call" && f.size() >= 2) {
        PluginFunction function = nullptr;
        for (const PluginRecord *r = table; r->name || r->function; ++r)
            if (r->name && f[1] == r->name)
                function = r->function;
        if (!function) {
            printf("nofunc\n");
            return 0;
        }
        std::vector<Slot> slots(f.size() - 2);
        for (size_t i = 2; i < f.size(); ++i)
            if (!make_slot(f[i], &slots[i - 2]))
                return 2;
        std::unique_ptr<void *[]> args(new void *[slots.size() ? slots.size() : 1]);
        for (size_t i = 0; i < slots.size(); ++i)
            args[i] = slots[i].bytes.get();
        fflush(stdout);
        int32_t result = call_function(function, args.get());
        std::string line = std::to_string(result);
        for (const Slot &s : slots)
            if (s.kind != 's')
                line += "\t" + show_slot(s);
        printf("%s\n", line.c_str());
        fflush(stdout);
        return 0;
    }
    return 2;
}

bool read_line(FILE *f, std::string *line) {
    line->clear();
    int c;
    while ((c = fgetc(f)) != EOF && c != '\n')
        line->push_back((char)c);
    if (!line->empty() && line->back() == '\r')
        line->pop_back();
    return c != EOF || !line->empty();
}

}  // namespace

int main(int argc, char **argv) {
#ifdef _WIN32
    // Byte-exact output: no CRLF translation.
    _setmode(_fileno(stdout), _O_BINARY);
#else
    // A file-size limit then shows as a write error the plug-in must report,
    // instead of ending the host.
    signal(SIGXFSZ, SIG_IGN);
#endif
    if (argc != 3) {
        fprintf(stderr, "usage: plughost LIBRARY SCRIPT\n");
        return 2;
    }
    FILE *script = fopen(argv[2], "rb");
    if (!script) {
        fprintf(stderr, "plughost: cannot read %s\n", argv[2]);
        return 2;
    }
    Host host;
    host.lib = open_library(argv[1]);
    if (!host.lib) {
        fprintf(stderr, "plughost: cannot load %s\n", argv[1]);
        fclose(script);
        return 3;
    }
    host.inquire = reinterpret_cast<InquireFunctionType>(find_symbol(host.lib, "InquireFunction"));
    if (!host.inquire) {
        fprintf(stderr, "plughost: %s exports no InquireFunction\n", argv[1]);
        fclose(script);
        return 3;
    }

    std::string line;
    int status = 0;
    while (status == 0 && read_line(script, &line)) {
        if (line.empty() || line[0] == '#')
            continue;
        status = run_command(host, split_tabs(line));
        if (status)
            fprintf(stderr, "plughost: bad script line: %s\n", line.c_str());
    }
    fclose(script);
    return status;
}
