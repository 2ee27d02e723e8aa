// SPDX-License-Identifier: MIT
/* stlhost.h - the C interface of the Lisp host runtime for programs.
 *
 * A program that hosts plug-ins boots the runtime (Embeddable Common-Lisp),
 * loads plug-ins into it and evaluates Lisp text. Every function boots the
 * runtime on first use when the program has not done so, and takes a thread
 * that Lisp does not know yet into the runtime. Plain C, usable with dlsym.
 *
 * A plug-in registers its commands in packages that exist when it is
 * loaded, and only there: the parts-list plug-in libstl.so registers
 * WQ_STL_ERZ_STLDATEI and WQ_STL_ERZ_STLFORMULAR in the package
 * "stl_ai_package". Create that package before stlhost_plugin_laden, e.g.
 *
 *     char antwort[256];
 *     stlhost_auswerten("(or (find-package \"stl_ai_package\")"
 *                       " (make-package \"stl_ai_package\" :use nil))",
 *                       antwort, sizeof antwort);
 *     stlhost_plugin_laden("libstl.so.1", fehler, sizeof fehler);
 *
 * Without it nothing is registered, and nothing reports that.
 *
 * Texts: a Lisp string reaches a plug-in as the bytes of a file name in the
 * program's locale (its charset where it can hold the string, else UTF-8);
 * call setlocale(LC_ALL, "") first for the user's locale.
 */
#ifndef STL_LISP_STLHOST_H
#define STL_LISP_STLHOST_H

#include <stddef.h>

#if defined(__GNUC__)
#define STLHOST_C_API __attribute__((visibility("default")))
#else
#define STLHOST_C_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Boots the runtime with the program's arguments (once; later calls only
 * make sure the calling thread is known). Returns 0, or -1 when the Lisp
 * helpers could not be set up. When it boots, the runtime takes SIGINT over:
 * each one interrupts the calling thread as Ctrl-C does in Lisp, whichever
 * thread it reaches; SIGINT stays blocked in the calling thread and in the
 * threads started after it (a forked child gets it unblocked). */
STLHOST_C_API int stlhost_starten(int argc, char **argv);

/* Shuts the runtime down; no other function may be called afterwards. */
STLHOST_C_API void stlhost_beenden(void);

/* Loads the plug-in at path (dlopen: a name without '/' is looked up in the
 * library search path) and calls its init_load_init, which registers its
 * commands in the packages that exist now (see above). Returns 0, or -1
 * with the reason in fehler (groesse bytes, cut to fit). */
STLHOST_C_API int stlhost_plugin_laden(const char *pfad, char *fehler, size_t groesse);

/* Calls exit_unload_exit of every plug-in loaded so far, newest first. The
 * plug-ins stay loaded: their commands may still be referenced by Lisp. */
STLHOST_C_API void stlhost_plugins_abmelden(void);

/* Reads and evaluates the Lisp forms of text in the package CL-USER and
 * writes the printed values of the last one (prin1, separated by blanks)
 * into ergebnis (groesse bytes, cut to fit). Returns 0, or 1 when a Lisp
 * error occurred, with the printed condition in ergebnis. */
STLHOST_C_API int stlhost_auswerten(const char *text, char *ergebnis, size_t groesse);

#ifdef __cplusplus
}
#endif

#endif
