// SPDX-License-Identifier: MIT
// stl_lisp.cpp - the program stl-lisp: a Lisp host for the parts-list
// plug-in on Embeddable Common-Lisp.
//
//   stl-lisp [--plugin PATH] [--eval FORM | FILE]...
//
// Boots Lisp, creates the package "stl_ai_package" when it is missing, loads
// the plug-in (default: libstl.so.N in the lib directory beside the
// program's bin directory, else through the library search path) and calls
// its init_load_init, then evaluates every --eval FORM and loads every FILE
// in the order given, or reads Lisp from standard input when there is none
// (with prompts only on a terminal). Exit status: 0 when everything ran, 1
// after an unhandled Lisp error (printed on stderr; it ends the run, also
// on piped standard input) or when the plug-in cannot be loaded, 2 for a
// usage error; (ext:quit n) exits with n.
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

// One step of the run: a file to load or the text of --eval.
struct schritt {
    bool form; // true: text holds Lisp forms, else the file's path
    std::string text;
};

// The command line as understood.
struct aufruf {
    std::string plugin;            // empty: the default plug-in
    std::vector<schritt> schritte; // files and forms, in order
};

void hilfe_zeigen(std::FILE *aus) {
    std::fprintf(aus,
                 "Usage: stl-lisp [--plugin PATH] [--eval FORM | FILE]...\n"
                 "Lisp host for the parts-list plug-in: loads the plug-in into the package\n"
                 "\"stl_ai_package\", then evaluates each --eval FORM and loads each FILE in the\n"
                 "order given, or reads Lisp from standard input when there is none.\n"
                 "\n"
                 "  --plugin PATH  load the plug-in at PATH instead of %s\n"
                 "                 (or %s through the library search path)\n"
                 "  --eval FORM    evaluate the Lisp forms of FORM (may be repeated)\n"
                 "  -h, --help     show this help and exit\n"
                 "  --version      show the version and exit\n"
                 "\n"
                 "From Lisp: (|stl_ai_package|::wq_stl_erz_stldatei transfer template output\n"
                 "attributes \";\") returns the error number and the message;\n"
                 "(stl-lisp:load-plugin PATH) loads a further plug-in.\n"
                 "Standard input is read with prompts on a terminal only. Exit status: 0 when\n"
                 "everything ran, 1 after an unhandled Lisp error (it ends the run, also on\n"
                 "piped standard input) or when the plug-in cannot be loaded, 2 for a usage\n"
                 "error.\n",
                 "BIN/" STL_PLUGIN_RELATIV "/" STL_PLUGIN_NAME, STL_PLUGIN_NAME);
}

// Parses the arguments; returns -1 to go on, else the exit status.
int argumente_lesen(int argc, char **argv, aufruf &a) {
    bool optionen = true;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (optionen && arg == "--") {
            optionen = false;
        } else if (optionen && (arg == "--help" || arg == "-h")) {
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
        } else if (optionen && arg == "--eval") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "stl-lisp: --eval needs a form\n");
                return 2;
            }
            a.schritte.push_back({true, argv[++i]});
        } else if (optionen && arg.rfind("--eval=", 0) == 0) {
            a.schritte.push_back({true, arg.substr(7)});
        } else if (optionen && arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "stl-lisp: unknown option %s\nTry 'stl-lisp --help'.\n",
                         arg.c_str());
            return 2;
        } else {
            a.schritte.push_back({false, arg});
        }
    }
    // A path names a file, also without a slash (dlopen would search the
    // library path for such a name).
    if (!a.plugin.empty() && a.plugin.find('/') == std::string::npos) a.plugin = "./" + a.plugin;
    return -1;
}

// The default plug-in: the library by its SONAME in the lib directory
// beside bin, found from the program's own path; else the SONAME alone,
// which dlopen looks up in the library search path (a runtime-only
// installation has no libstl.so link).
std::string standard_plugin() {
    char selbst[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", selbst, sizeof selbst - 1);
    if (n <= 0) return STL_PLUGIN_NAME;
    selbst[n] = 0;
    std::string bin(selbst);
    bin.erase(bin.rfind('/') + 1);
    for (std::string kandidat :
         {bin + STL_PLUGIN_RELATIV "/" STL_PLUGIN_NAME, bin + "../lib/" STL_PLUGIN_NAME})
        if (access(kandidat.c_str(), F_OK) == 0) return kandidat;
    return STL_PLUGIN_NAME;
}

// Evaluates a Lisp form given as text.
cl_object auswerten(const char *text) {
    return cl_eval(c_string_to_object(text));
}

// Source files, standard input and the standard streams follow the
// locale's charset (see STL-LISP::%ZEICHENSATZ-EINRICHTEN).
void zeichensatz_waehlen() {
    cl_object einrichten = cl_fdefinition(ecl_make_symbol("%ZEICHENSATZ-EINRICHTEN", "STL-LISP"));
    cl_funcall(2, einrichten, ecl_make_simple_base_string(nl_langinfo(CODESET), -1));
}

// Creates the package the plug-in registers its commands in; it uses no
// other package, so it holds only what is registered in it.
void paket_anlegen() {
    cl_object name = ecl_make_simple_base_string(PAKETNAME, -1);
    if (cl_find_package(name) == ECL_NIL)
        cl_make_package(3, name, ecl_make_keyword("USE"), ECL_NIL);
}

// Loads the files and evaluates the forms in order; the exit status.
int schritte_ausfuehren(const std::vector<schritt> &schritte) {
    cl_object laden = cl_fdefinition(ecl_make_symbol("%DATEI-LADEN", "STL-LISP"));
    cl_object auswerten = cl_fdefinition(ecl_make_symbol("%FORMEN-AUSWERTEN", "STL-LISP"));
    for (const schritt &s : schritte) {
        cl_object text = ecl_make_simple_base_string(s.text.c_str(), -1);
        if (cl_funcall(2, s.form ? auswerten : laden, text) == ECL_NIL) return 1;
    }
    // A Ctrl-C that came after the last step began ends the run as one
    // during it.
    cl_object abschliessen = cl_fdefinition(ecl_make_symbol("%STRG-C-ABSCHLIESSEN", "STL-LISP"));
    return cl_funcall(1, abschliessen) == ECL_NIL ? 0 : 1;
}

// Runs the read-eval-print loop, with prompts on a terminal; the exit status.
int repl_starten() {
    cl_object repl = cl_fdefinition(ecl_make_symbol("%REPL", "STL-LISP"));
    cl_object status = cl_funcall(2, repl, isatty(STDIN_FILENO) ? ECL_T : ECL_NIL);
    return ECL_FIXNUMP(status) ? static_cast<int>(ecl_fixnum(status)) : 1;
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
    return a.schritte.empty() ? repl_starten() : schritte_ausfuehren(a.schritte);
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
