// stl_lisp.cpp - the program stl-lisp: a Lisp host for the parts-list
// plug-in on Embeddable Common-Lisp.
//
//   stl-lisp [--plugin PATH] [FILE...]
//
// Boots Lisp, creates the package "stl_ai_package" when it is missing, loads
// the plug-in (default: libstl.so in the lib directory beside the program's
// bin directory) and calls its init_load_init, then loads every FILE in
// order, or starts a read-eval-print loop when there is none. Exit status:
// 0 when every file loaded, 1 after an unhandled Lisp error (printed on
// stderr) or when the plug-in cannot be loaded, 2 for a usage error;
// (ext:quit n) exits with n.
#include "stlhost.h"

#include <ecl/ecl.h>

#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <langinfo.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char *PAKETNAME = "stl_ai_package";

// The command line as understood.
struct aufruf {
    std::string plugin;               // empty: the default plug-in
    std::vector<std::string> dateien; // files to load, in order
};

void hilfe_zeigen(std::FILE *aus) {
    std::fprintf(aus,
                 "Usage: stl-lisp [--plugin PATH] [FILE...]\n"
                 "Lisp host for the parts-list plug-in: loads the plug-in into the package\n"
                 "\"stl_ai_package\", then loads each FILE in order, or reads Lisp from\n"
                 "standard input when no FILE is given.\n"
                 "\n"
                 "  --plugin PATH  load the plug-in at PATH instead of %s\n"
                 "  --help         show this help and exit\n"
                 "  --version      show the version and exit\n"
                 "\n"
                 "From Lisp: (|stl_ai_package|::wq_stl_erz_stldatei transfer template output\n"
                 "attributes \";\") returns the error number and the message;\n"
                 "(stl-lisp:load-plugin PATH) loads a further plug-in.\n"
                 "Exit status: 0 when every file loaded, 1 after an unhandled Lisp error or\n"
                 "when the plug-in cannot be loaded, 2 for a usage error.\n",
                 "BIN/" STL_PLUGIN_RELATIV "/libstl.so");
}

// Parses the arguments; returns -1 to go on, else the exit status.
int argumente_lesen(int argc, char **argv, aufruf &a) {
    bool optionen = true;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (optionen && arg == "--") {
            optionen = false;
        } else if (optionen && arg == "--help") {
            hilfe_zeigen(stdout);
            return 0;
        } else if (optionen && arg == "--version") {
            std::printf("stl-lisp %s (Embeddable Common-Lisp %d.%d.%d)\n", STL_VERSION,
                        ECL_VERSION_NUMBER / 10000, ECL_VERSION_NUMBER / 100 % 100,
                        ECL_VERSION_NUMBER % 100);
            return 0;
        } else if (optionen && arg == "--plugin") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "stl-lisp: --plugin needs a path\n");
                return 2;
            }
            a.plugin = argv[++i];
        } else if (optionen && arg.rfind("--plugin=", 0) == 0) {
            a.plugin = arg.substr(9);
        } else if (optionen && arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "stl-lisp: unknown option %s\nTry 'stl-lisp --help'.\n",
                         arg.c_str());
            return 2;
        } else {
            a.dateien.push_back(arg);
        }
    }
    // A path names a file, also without a slash (dlopen would search the
    // library path for such a name).
    if (!a.plugin.empty() && a.plugin.find('/') == std::string::npos) a.plugin = "./" + a.plugin;
    return -1;
}

// The default plug-in: libstl.so in the lib directory beside bin, found
// from the program's own path.
std::string standard_plugin() {
    char selbst[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", selbst, sizeof selbst - 1);
    if (n <= 0) return "libstl.so";
    selbst[n] = 0;
    std::string bin(selbst);
    bin.erase(bin.rfind('/') + 1);
    std::string kandidat = bin + STL_PLUGIN_RELATIV "/libstl.so";
    if (access(kandidat.c_str(), F_OK) != 0) kandidat = bin + "../lib/libstl.so";
    return kandidat;
}

// Evaluates a Lisp form given as text.
cl_object auswerten(const char *text) {
    return cl_eval(c_string_to_object(text));
}

// Source files are read as UTF-8 when the locale is UTF-8, otherwise byte
// for byte (Latin-1), and the standard streams follow.
void zeichensatz_waehlen() {
    bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    if (utf8)
        auswerten("(setf ext:*default-external-format* :utf-8)");
    else
        auswerten("(setf ext:*default-external-format* :latin-1)");
    auswerten("(dolist (s (list ext:+process-standard-input+ ext:+process-standard-output+"
              " ext:+process-error-output+))"
              " (ignore-errors (setf (stream-external-format s) ext:*default-external-format*)))");
}

// Creates the package the plug-in registers its commands in; it uses no
// other package, so it holds only what is registered in it.
void paket_anlegen() {
    cl_object name = ecl_make_simple_base_string(PAKETNAME, -1);
    if (cl_find_package(name) == ECL_NIL)
        cl_make_package(3, name, ecl_make_keyword("USE"), ECL_NIL);
}

// Loads the files in order; the exit status.
int dateien_laden(const std::vector<std::string> &dateien) {
    cl_object laden = cl_fdefinition(ecl_make_symbol("%DATEI-LADEN", "STL-LISP"));
    for (const std::string &datei : dateien) {
        cl_object pfad = ecl_make_simple_base_string(datei.c_str(), -1);
        if (cl_funcall(2, laden, pfad) == ECL_NIL) return 1;
    }
    return 0;
}

// Runs the read-eval-print loop; the exit status.
int repl_starten() {
    cl_object repl = cl_fdefinition(ecl_make_symbol("%REPL", "STL-LISP"));
    cl_funcall(1, repl);
    return 0;
}

// Everything behind the arguments, inside the outermost Lisp frame, to
// which (ext:quit) unwinds: so it owns nothing that needs a destructor.
int ausfuehren(const aufruf &a, const char *plugin) {
    zeichensatz_waehlen();
    paket_anlegen();
    char fehler[1024];
    if (stlhost_plugin_laden(plugin, fehler, sizeof fehler) != 0) {
        std::fprintf(stderr, "stl-lisp: cannot load the plug-in %s: %s\n", plugin, fehler);
        return 1;
    }
    return a.dateien.empty() ? repl_starten() : dateien_laden(a.dateien);
}

} // namespace

int main(int argc, char **argv) {
    std::setlocale(LC_ALL, "");
    // A write beyond the file-size limit fails, as from a command, and the
    // session goes on.
    std::signal(SIGXFSZ, SIG_IGN);
    aufruf a;
    int status = argumente_lesen(argc, argv, a);
    if (status >= 0) return status;
    if (stlhost_starten(argc, argv) != 0) {
        std::fprintf(stderr, "stl-lisp: the Lisp runtime could not be set up\n");
        return 1;
    }
    const std::string plugin = a.plugin.empty() ? standard_plugin() : a.plugin;
    cl_env_ptr env = ecl_process_env();
    volatile int ergebnis = 1;
    ECL_CATCH_ALL_BEGIN(env) {
        ergebnis = ausfuehren(a, plugin.c_str());
    }
    ECL_CATCH_ALL_IF_CAUGHT {
        // (ext:quit code) unwinds to here.
        cl_object code = ecl_symbol_value(ecl_make_symbol("*PROGRAM-EXIT-CODE*", "EXT"));
        ergebnis = ECL_FIXNUMP(code) ? static_cast<int>(ecl_fixnum(code)) : 1;
    }
    ECL_CATCH_ALL_END;
    auswerten("(progn (ignore-errors (finish-output *standard-output*))"
              " (ignore-errors (finish-output *error-output*)))");
    stlhost_plugins_abmelden();
    stlhost_beenden();
    return ergebnis;
}
