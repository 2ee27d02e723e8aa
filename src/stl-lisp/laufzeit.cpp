// laufzeit.cpp - booting the host runtime on Embeddable Common-Lisp, its Lisp
// helpers in the package STL-LISP, loading plug-ins, and the C interface of
// stlhost.h.
#include "laufzeit.h"
#include "stlhost.h"

#include <climits>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <dlfcn.h>
#include <iconv.h>
#include <langinfo.h>
#include <string>
#include "str/umschrift.h"

namespace {

// The Lisp helpers, read and evaluated in the package STL-LISP at boot.
constexpr const char *HILFEN = R"lisp(
(defun load-plugin (path)
  "Loads the plug-in library at PATH and calls its init_load_init, which
registers its commands in the packages that exist now. Returns T."
  (let* ((name (namestring path))
         (fehler (%plugin-laden (if (find #\/ name) name (concatenate 'string "./" name)))))
    (when fehler
      (error "Cannot load the plug-in ~A: ~A" path fehler))
    t))

(defun %registrieren (name package status body)
  (handler-case
      (let ((symbol (intern name package)))
        (when (eql status 2)
          (export symbol package))
        (setf (fdefinition symbol) (%befehl-eintrag symbol body))
        symbol)
    (error () nil)))

(defun %melden (condition &optional file)
  (ignore-errors
   (format *error-output* "~&stl-lisp: ~@[~A: ~]~A~%" file condition)
   (finish-output *error-output*)))

(defmacro %abgesichert ((&optional file) &body body)
  "Runs BODY; a serious condition that nobody handles, or the debugger,
is reported on *error-output* and makes the form return NIL. So does a
Ctrl-C outside a command: its interrupt throws to %STRG-C, and the Ctrl-C
is signalled here, outside the signal handler; one that came while no
form ran is taken before BODY."
  `(catch '%abbruch
     (handler-bind ((serious-condition
                      (lambda (c) (%melden c ,file) (throw '%abbruch nil))))
       (let ((*debugger-hook*
               (lambda (c hook)
                 (declare (ignore hook))
                 (%melden c ,file)
                 (throw '%abbruch nil)))
             (werte nil))
         (if (eq (catch '%strg-c
                   (%strg-c-nachholen)
                   (setf werte (multiple-value-list (progn ,@body)))
                   nil)
                 '%strg-c)
             (progn (%strg-c-melden) nil)
             (values-list werte))))))

(defun %strg-c-abschliessen ()
  "At the end of the run: a Ctrl-C that came and was not taken yet is
reported as one during a form; T then."
  (when (%strg-c-offen)
    (%abgesichert () (%strg-c-melden))
    t))

(defun %datei-laden (file)
  (%abgesichert (file)
    (let ((*load-verbose* nil) (*load-print* nil))
      (load file)
      t)))

(defun %repl (interaktiv)
  "Reads, evaluates and prints the forms of standard input; returns the exit
status. INTERAKTIV (a terminal): with prompts, and an error only ends the
form. Otherwise without prompts, and the first unhandled error ends the
input with status 1, as in a file."
  (let ((eof (list nil)))
    (loop
      (when interaktiv
        (format t "~&~A> " (package-name *package*))
        (finish-output))
      (let* ((gelesen nil)
             (form (%abgesichert () (prog1 (read *standard-input* nil eof) (setf gelesen t)))))
        (when (eq form eof)
          (if interaktiv (terpri) (fresh-line))
          (finish-output)
          (return (if (and (not interaktiv) (%strg-c-abschliessen)) 1 0)))
        (unless (and gelesen
                     (%abgesichert ()
                       (let ((werte (multiple-value-list (eval form))))
                         (setf *** ** ** * * (first werte))
                         (dolist (w werte)
                           (format t "~&~S" w))
                         (finish-output)
                         t)))
          (unless interaktiv
            (fresh-line)
            (finish-output)
            (return 1)))))))

(defun %formen-auswerten (bytes)
  "Evaluates the forms of BYTES (a string of byte codes, in the locale's
charset) as --eval does; T, or NIL after an unhandled error."
  (%abgesichert ("--eval")
    (let ((ein (ext:make-sequence-input-stream
                (map '(vector (unsigned-byte 8)) #'char-code bytes)
                :external-format ext:*default-external-format*))
          (eof (list nil)))
      (loop for form = (read ein nil eof)
            until (eq form eof)
            do (eval form))
      t)))

;;; Output to the standard streams in a locale that is not UTF-8: every
;;; character goes out as the locale's bytes, transliterated where the
;;; locale lacks it (%zeichen-kodieren), through a Latin-1 stream that
;;; writes each byte as it is.
(defclass %ausgabe (gray:fundamental-character-output-stream)
  ((ziel :initarg :ziel)
   (spalte :initform 0)
   (bytes :initform (make-hash-table))))

(defmethod gray:stream-write-char ((s %ausgabe) c)
  (let ((code (char-code c))
        (ziel (slot-value s 'ziel)))
    (if (< code 128)
        (write-char c ziel)
        (write-string (or (gethash code (slot-value s 'bytes))
                          (setf (gethash code (slot-value s 'bytes)) (%zeichen-kodieren code)))
                      ziel))
    (setf (slot-value s 'spalte) (if (char= c #\Newline) 0 (1+ (slot-value s 'spalte))))
    c))
(defmethod gray:stream-line-column ((s %ausgabe)) (slot-value s 'spalte))
(defmethod gray:stream-finish-output ((s %ausgabe)) (finish-output (slot-value s 'ziel)))
(defmethod gray:stream-force-output ((s %ausgabe)) (force-output (slot-value s 'ziel)))
(defmethod gray:stream-clear-output ((s %ausgabe)) (clear-output (slot-value s 'ziel)))

(defun %format-von (zeichensatz)
  "ECL's external format for the locale's charset name, or NIL."
  (let ((namen (list zeichensatz
                     (if (and (> (length zeichensatz) 4) (string-equal "ISO-" zeichensatz :end2 4))
                         (concatenate 'string "ISO" (subseq zeichensatz 4))
                         zeichensatz))))
    (dolist (n namen)
      (let ((k (find-symbol (string-upcase n) "KEYWORD")))
        (when (and k (member k (ext:all-encodings)))
          (return k))))))

(defun %zeichensatz-einrichten (zeichensatz)
  "Sets the streams up for ZEICHENSATZ, the locale's charset: source files,
standard input and files opened by Lisp are read in it (in UTF-8 under the
C locale or when ECL lacks it, Latin-1 as the last resort); output to the
standard streams is written in it."
  (let* ((utf8 (string-equal zeichensatz "UTF-8"))
         (ascii (member zeichensatz '("ANSI_X3.4-1968" "ASCII" "US-ASCII") :test #'string-equal))
         (format (cond ((or utf8 ascii) :utf-8)
                       ((%format-von zeichensatz))
                       (t :latin-1))))
    (setf ext:*default-external-format* format)
    (ignore-errors (setf (stream-external-format ext:+process-standard-input+) format))
    (dolist (s (list ext:+process-standard-output+ ext:+process-error-output+))
      (ignore-errors (setf (stream-external-format s) (if utf8 :utf-8 :latin-1))))
    (unless utf8
      (let ((aus (make-instance '%ausgabe :ziel ext:+process-standard-output+))
            (fehler (make-instance '%ausgabe :ziel ext:+process-error-output+)))
        (setf *standard-output* aus
              *error-output* fehler
              *trace-output* aus
              *terminal-io* (make-two-way-stream ext:+process-standard-input+ aus))))
    format))

(defun %auswerten (text)
  (let ((*package* (find-package "CL-USER"))
        (werte nil)
        (fehler nil))
    (catch '%abbruch
      (handler-bind ((serious-condition
                       (lambda (c)
                         (setf fehler (or (ignore-errors (princ-to-string c)) "error"))
                         (throw '%abbruch nil))))
        (let ((eof (list nil)))
          (with-input-from-string (in text)
            (loop for form = (read in nil eof)
                  until (eq form eof)
                  do (setf werte (multiple-value-list (eval form))))))))
    (if fehler
        (values nil fehler)
        (values t (format nil "~{~S~^ ~}" werte)))))
)lisp";

// Makes laufzeit_sichern set the helpers up once per process.
bool hilfen_bereit = false;
// ECL_NIL until hilfen_einrichten has run; laufzeit_funktion relies on that to answer ECL_NIL
// instead of searching a package that does not exist yet.
cl_object paket = ECL_NIL;

// Plug-ins loaded so far, with their unload entries.
struct plugin {
    // Also the identity of the plug-in: dlopen returns the same handle for a library that is
    // already open.
    void *handle;
    // Null when the library exports no exit_unload_exit.
    void (*abmelden)();
};
constexpr int PLUGINS_GROESSE = 32;
plugin plugins[PLUGINS_GROESSE];
// Entries below this index are in use, in load order; stlhost_plugins_abmelden walks them
// backwards.
int plugins_anzahl = 0;

// STL-LISP::%PLUGIN-LADEN: loads the plug-in; NIL, or the reason as string.
cl_object lisp_plugin_laden(cl_object pfad) {
    char p[4096];
    // The replacement 0 selects the file-name conversion of lisp_zu_mb, which fails rather than
    // cuts: a shortened path would name another file.
    if (!ecl_stringp(pfad) || !lisp_zu_mb(pfad, p, sizeof p, 0, false))
        return mb_zu_lisp("the path is too long for a file name");
    char fehler[1024];
    // The reason travels back as a value; LOAD-PLUGIN raises the Lisp error when the result is not
    // NIL.
    if (stlhost_plugin_laden(p, fehler, sizeof fehler) != 0) return mb_zu_lisp(fehler);
    return ECL_NIL;
}

// Converts the wide text with iconv into the charset satz; false when a
// character has no form there or the text does not fit (groesse bytes).
bool mit_iconv(const wchar_t *text, std::size_t laenge, const char *satz, char *ziel,
               std::size_t groesse) {
    // Without this check groesse - 1 below would wrap around to a huge size.
    if (groesse == 0) return false;
    ziel[0] = 0;
    // WCHAR_T is iconv's name for the platform's own wide encoding, so the text goes in as raw
    // memory and its length is counted in bytes, not characters.
    iconv_t cd = iconv_open(satz, "WCHAR_T");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    char *ein = const_cast<char *>(reinterpret_cast<const char *>(text));
    std::size_t ein_rest = laenge * sizeof(wchar_t);
    char *aus = ziel;
    // One byte stays reserved for the terminating null.
    std::size_t aus_rest = groesse - 1;
    // The second call, without input, writes the closing shift sequence that a stateful charset
    // needs. If either call fails, ziel holds the part converted so far, still terminated.
    bool gut = iconv(cd, &ein, &ein_rest, &aus, &aus_rest) != static_cast<std::size_t>(-1) &&
               iconv(cd, nullptr, nullptr, &aus, &aus_rest) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    *aus = 0;
    return gut;
}

// STL-LISP::%ZEICHEN-KODIEREN: the locale's bytes of the character code (a
// string of byte codes) for display: transliterated where the locale lacks
// it, "?" when iconv cannot transliterate it either.
cl_object lisp_zeichen_kodieren(cl_object code) {
    wchar_t z = static_cast<wchar_t>(ecl_fixnum(code));
    char teil[64];
    std::mbstate_t zustand{};
    std::size_t k = std::wcrtomb(teil, z, &zustand);
    // The steps go from exact to rough: the locale's own bytes, then deutsch_umschreiben, then
    // iconv, then "?". In an ISO-8859-1 locale U+00E4 is the single byte E4 and ends here; U+20AC
    // has no byte there and goes on to the next step.
    if (k != static_cast<std::size_t>(-1)) {
        teil[k] = 0;
    } else if (const char *deutsch = deutsch_umschreiben(z)) {
        std::snprintf(teil, sizeof teil, "%s", deutsch);
    } else {
        char satz[96];
        // The suffix tells iconv to approximate a character that the charset lacks instead of
        // failing on it.
        std::snprintf(satz, sizeof satz, "%s//TRANSLIT", nl_langinfo(CODESET));
        if (!mit_iconv(&z, 1, satz, teil, sizeof teil)) std::snprintf(teil, sizeof teil, "?");
    }
    // Each byte becomes one Lisp character, which the Latin-1 stream behind %ausgabe writes out
    // unchanged. %ausgabe caches the string per character code, so a stream asks once for each
    // character.
    return ecl_make_simple_base_string(teil, static_cast<cl_fixnum>(std::strlen(teil)));
}

// STL-LISP::%BEFEHL-EINTRAG: the command entry for symbol and body.
cl_object lisp_befehl_eintrag(cl_object symbol, cl_object koerper) {
    // %REGISTRIEREN stores the result as the function definition of the symbol.
    return befehl_eintrag_machen(symbol, koerper);
}

// Reads and evaluates the forms of text in the package STL-LISP; false
// when one of them failed.
bool hilfen_auswerten(const char *text) {
    // Two fresh conses serve as markers. They are compared by identity, so no form that is read
    // and no value that is evaluated can be mistaken for an error or the end of input.
    cl_object fehler = ecl_list1(ECL_NIL);
    cl_object ende = ecl_list1(ECL_NIL);
    cl_env_ptr env = ecl_process_env();
    // The reader interns symbols in the current package; the binding sends the names in text to
    // STL-LISP and is undone after the loop, so the caller's package comes back.
    ecl_bds_bind(env, ecl_make_symbol("*PACKAGE*", "CL"), paket);
    cl_object ein = cl_make_string_input_stream(1, ecl_make_simple_base_string(text, -1));
    bool gut = true;
    for (;;) {
        // NIL turns off the end-of-file error, and ende is returned instead when the text is used
        // up.
        cl_object form = cl_read(3, ein, ECL_NIL, ende);
        if (form == ende) break;
        // A failing form yields the marker and clears gut, but the loop goes on, so the
        // definitions after it are still made.
        if (si_safe_eval(3, form, ECL_NIL, fehler) == fehler) gut = false;
    }
    ecl_bds_unwind1(env);
    return gut;
}

// A C function as ECL's fixed-argument function type.
template <typename F> cl_objectfn_fixed als_lisp_funktion(F f) {
    // Passing through void (*)() drops the parameter list. ECL then calls with the argument count
    // given to ecl_def_c_function, so that count must match the parameters of the C function.
    return reinterpret_cast<cl_objectfn_fixed>(reinterpret_cast<void (*)()>(f));
}

// Sets up the package STL-LISP and its helpers.
void hilfen_einrichten() {
    hilfen_bereit = true;
    schnittstelle_wurzeln_anmelden();
    ecl_register_root(&paket);
    paket = cl_find_package(ecl_make_simple_base_string("STL-LISP", -1));
    if (paket == ECL_NIL)
        paket =
            ecl_make_package(ecl_make_simple_base_string("STL-LISP", -1), ECL_NIL,
                             ecl_list1(ecl_make_simple_base_string("COMMON-LISP", -1)), ECL_NIL);
    cl_export(2, ecl_make_symbol("LOAD-PLUGIN", "STL-LISP"), paket);
    ecl_def_c_function(ecl_make_symbol("%PLUGIN-LADEN", "STL-LISP"),
                       als_lisp_funktion(lisp_plugin_laden), 1);
    ecl_def_c_function(ecl_make_symbol("%BEFEHL-EINTRAG", "STL-LISP"),
                       als_lisp_funktion(lisp_befehl_eintrag), 2);
    ecl_def_c_function(ecl_make_symbol("%ZEICHEN-KODIEREN", "STL-LISP"),
                       als_lisp_funktion(lisp_zeichen_kodieren), 1);
    sigint_lisp_einrichten();
    hilfen_auswerten(HILFEN);
}

// Copies the Lisp string s into ziel as multibyte text (see stlhost.h).
void text_abgeben(cl_object s, char *ziel, std::size_t groesse) {
    // With size 0 there is no room even for the terminator, and ziel is not touched.
    if (groesse == 0) return;
    ziel[0] = 0;
    // Anything but a string leaves ziel empty. A character that the locale lacks becomes "?", and
    // text that is too long is cut.
    if (ecl_stringp(s)) lisp_zu_mb(s, ziel, groesse, '?', true);
}

} // namespace

// Brings Lisp to a usable state from wherever the process stands: not booted, booted but unknown
// to this thread, or without the helpers. Each step is skipped once it is done, so the entry
// points can call this every time.
void laufzeit_sichern() {
    if (!ecl_get_option(ECL_OPT_BOOTED)) {
        // Static storage lets the argument vector outlive this call, as the arguments of a real
        // main do.
        static char name[] = "stlhost";
        static char *argv[] = {name, nullptr};
        cl_boot(1, argv);
    } else if (ecl_process_env_unsafe() == nullptr) {
        // A thread that Lisp did not create has no environment of its own; ecl_process_env needs
        // one, so the thread is registered first.
        ecl_import_current_thread(ECL_NIL, ECL_NIL);
    }
    if (!hilfen_bereit) hilfen_einrichten();
}

// Looks the helper up anew on each call and returns ECL_NIL for a missing package, symbol or
// function. The name is matched exactly, so it has to be in upper case, the way the Lisp reader
// stored it.
cl_object laufzeit_funktion(const char *name) {
    if (paket == ECL_NIL) return ECL_NIL;
    int status = 0;
    // Finding instead of interning means that an unknown name leaves no new symbol behind; status
    // 0 says that it was not found.
    cl_object symbol = ecl_find_symbol(ecl_make_simple_base_string(name, -1), paket, &status);
    if (status == 0 || cl_fboundp(symbol) == ECL_NIL) return ECL_NIL;
    return cl_fdefinition(symbol);
}

// Works in two modes. With ersatz 0 the text must convert exactly and fit, or the result is false,
// whatever kuerzen says. With another ersatz, that byte stands in for each character the locale
// lacks, and kuerzen decides whether cut text counts as success.
bool lisp_zu_mb(cl_object s, char *ziel, std::size_t groesse, char ersatz, bool kuerzen) {
    if (groesse == 0) return false;
    cl_index laenge = ecl_length(s);
    ziel[0] = 0;
    if (ersatz == 0) {
        // The bytes of a file name: the locale's charset where it holds
        // every character, else UTF-8.
        std::wstring breit(laenge, L'\0');
        for (cl_index i = 0; i < laenge; ++i)
            breit[i] = static_cast<wchar_t>(ecl_char(s, i));
        std::mbstate_t zustand{};
        char teil[MB_LEN_MAX];
        // A trial run whose bytes are thrown away: one character outside the locale's charset
        // sends the whole name to UTF-8, so that no name mixes two encodings.
        bool im_satz = true;
        for (wchar_t z : breit)
            im_satz = im_satz && std::wcrtomb(teil, z, &zustand) != static_cast<std::size_t>(-1);
        return mit_iconv(breit.c_str(), breit.size(), im_satz ? nl_langinfo(CODESET) : "UTF-8",
                         ziel, groesse);
    }
    std::mbstate_t zustand{};
    std::size_t n = 0;
    for (cl_index i = 0; i < laenge; ++i) {
        char teil[MB_LEN_MAX];
        std::size_t k = std::wcrtomb(teil, static_cast<wchar_t>(ecl_char(s, i)), &zustand);
        // After a failed conversion the shift state is undefined, so it is reset before the next
        // character.
        if (k == static_cast<std::size_t>(-1)) {
            teil[0] = ersatz;
            k = 1;
            zustand = std::mbstate_t{};
        }
        // The comparison keeps one byte for the terminator, and a character goes in whole or not
        // at all. With groesse 4 in UTF-8, one "a" and two "ü": after "aü" n is 3, the second "ü"
        // would make 5, so the text ends as "aü".
        if (n + k >= groesse) {
            ziel[n] = 0;
            return kuerzen;
        }
        std::memcpy(ziel + n, teil, k);
        n += k;
    }
    ziel[n] = 0;
    return true;
}

// Decodes in the locale's charset and does not fail on malformed input: a byte that starts no
// valid character is taken over with its own value as the character code.
cl_object mb_zu_lisp(const char *text) {
    std::size_t laenge = std::strlen(text);
    // Each character uses up at least one byte, so the byte count is an upper limit for the
    // length; the final cl_subseq trims the rest.
    cl_object s = ecl_alloc_simple_extended_string(laenge);
    std::mbstate_t zustand{};
    std::size_t i = 0, n = 0;
    while (i < laenge) {
        wchar_t w;
        std::size_t k = std::mbrtowc(&w, text + i, laenge - i, &zustand);
        // mbrtowc reports invalid and incomplete sequences as the two largest size_t values, so
        // both exceed the bytes left. In UTF-8 a lone byte FC becomes U+00FC, and decoding resumes
        // one byte later.
        if (k == 0 || k > laenge - i) {
            w = static_cast<unsigned char>(text[i]);
            k = 1;
            zustand = std::mbstate_t{};
        }
        ecl_char_set(s, n++, static_cast<ecl_character>(w));
        i += k;
    }
    // In UTF-8 "üb" has three bytes and therefore three slots, but n is 2, so the unused last slot
    // is dropped.
    return cl_subseq(3, s, ecl_make_fixnum(0), ecl_make_fixnum(static_cast<cl_fixnum>(n)));
}

extern "C" {

// Boots with the program's own arguments if Lisp is not running yet; laufzeit_sichern then finds
// it booted and adds the helpers. The result is -1 when %REGISTRIEREN has no function, that is,
// when the helpers did not get defined.
int stlhost_starten(int argc, char **argv) {
    if (!ecl_get_option(ECL_OPT_BOOTED)) lisp_booten_mit_sigint(argc, argv);
    laufzeit_sichern();
    return laufzeit_funktion("%REGISTRIEREN") == ECL_NIL ? -1 : 0;
}

void stlhost_beenden(void) {
    if (ecl_get_option(ECL_OPT_BOOTED)) cl_shutdown();
}

// Returns 0, or -1 with the reason in fehler. The library enters the table before its init runs,
// so its unload entry is already known by then.
int stlhost_plugin_laden(const char *pfad, char *fehler, size_t groesse) {
    laufzeit_sichern();
    if (groesse > 0) fehler[0] = 0;
    // RTLD_NOW makes an unresolved symbol fail here, with a reason, and not in the middle of a
    // command. RTLD_LOCAL keeps the equally named entry points of several plug-ins apart.
    void *handle = dlopen(pfad, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char *grund = dlerror();
        std::snprintf(fehler, groesse, "%s", grund ? grund : "dlopen failed");
        return -1;
    }
    auto init = reinterpret_cast<void (*)()>(dlsym(handle, "init_load_init"));
    auto ende = reinterpret_cast<void (*)()>(dlsym(handle, "exit_unload_exit"));
    if (init == nullptr) {
        std::snprintf(fehler, groesse, "%s exports no init_load_init", pfad);
        dlclose(handle);
        return -1;
    }
    bool bekannt = false;
    // A library that is loaded again gets no second entry, so its unload function is called once
    // per pass, but its init below runs again and registers the commands anew.
    for (int i = 0; i < plugins_anzahl; ++i)
        bekannt = bekannt || plugins[i].handle == handle;
    if (!bekannt) {
        // The limit applies to new libraries; with 32 loaded, one of them can still be loaded
        // again.
        if (plugins_anzahl == PLUGINS_GROESSE) {
            std::snprintf(fehler, groesse, "more than %d plug-ins", PLUGINS_GROESSE);
            dlclose(handle);
            return -1;
        }
        plugins[plugins_anzahl++] = {handle, ende};
    } else {
        dlclose(handle); // drop the extra reference of this dlopen
    }
    cl_env_ptr env = ecl_process_env();
    // Holds back Lisp interrupts while the plug-in registers its commands, so that none cuts in
    // halfway; the unwind restores the previous setting.
    ecl_bds_bind(env, ECL_INTERRUPTS_ENABLED, ECL_NIL);
    init();
    ecl_bds_unwind1(env);
    return 0;
}

// Goes from the last loaded to the first. The libraries stay open, so pointers into their code
// remain valid afterwards.
void stlhost_plugins_abmelden(void) {
    for (int i = plugins_anzahl - 1; i >= 0; --i)
        if (plugins[i].abmelden != nullptr) plugins[i].abmelden();
}

// Returns 0 with the printed values of the last form, or 1 with the text of the error: "(+ 1 2)"
// gives "3", "(values 1 2)" gives "1 2", and "1 2", being two forms, gives "2".
int stlhost_auswerten(const char *text, char *ergebnis, size_t groesse) {
    laufzeit_sichern();
    cl_object auswerten = laufzeit_funktion("%AUSWERTEN");
    if (auswerten == ECL_NIL) {
        std::snprintf(ergebnis, groesse, "the runtime is not set up");
        return 1;
    }
    cl_env_ptr env = ecl_process_env();
    cl_object gut = cl_funcall(2, auswerten, mb_zu_lisp(text));
    // The second value lies in the thread's environment, where the next Lisp call may overwrite
    // it, so it is fetched before anything else runs.
    cl_object ausgabe = ecl_nth_value(env, 1);
    text_abgeben(ausgabe, ergebnis, groesse);
    return gut == ECL_NIL ? 1 : 0;
}

} // extern "C"
