/* SPDX-License-Identifier: MIT */
/* laden_test.c - a plain C program loads the plug-in as a host does:
 * dlopen with every symbol resolved at once, init_load_init and
 * exit_unload_exit by name, the internal names hidden. First without the
 * host runtime in the process: the plug-in loads, and its load entry
 * registers nothing and does not crash. Then the program loads the host
 * runtime (libstlhost) into its global scope, as a host has it, and loads
 * the plug-in again, which now binds to it; Lisp is checked through the
 * runtime's evaluation entry, found with dlsym like everything else.
 *
 * Usage: laden_test PATH-OF-libstl.so PATH-OF-libstlhost.so */
#include <dlfcn.h>
#include <locale.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>

static int fehler = 0;
static int (*auswerten)(const char *, char *, size_t);
static const char *aufruf = "(multiple-value-list (|stl_ai_package|:wq_stl_erz_stldatei"
                            " \"/nonexistent/t.ueb\" \"\" \"\" \"\" \";\"))";
static const char *antwort = "(-1 \"Kann Datei /nonexistent/t.ueb nicht zum Lesen er\xc3\xb6"
                             "ffnen\")";

/* Evaluates text and compares the printed result with erwartet. */
static void pruefe(const char *text, const char *erwartet) {
    char ergebnis[4096];
    int status = auswerten(text, ergebnis, sizeof ergebnis);
    if (status != 0 || strcmp(ergebnis, erwartet) != 0) {
        fprintf(stderr, "FAIL %s\n  gave     %s (status %d)\n  expected %s\n", text, ergebnis,
                status, erwartet);
        fehler = 1;
    }
}

/* Calls the command from a thread of its own. */
static void *im_faden(void *arg) {
    (void)arg;
    pruefe(aufruf, antwort);
    return NULL;
}

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: laden_test PATH-OF-libstl.so PATH-OF-libstlhost.so\n");
        return 2;
    }
    setlocale(LC_ALL, "C.UTF-8");

    /* Without the runtime: loads, registers nothing, no crash. */
    void *allein = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (allein == NULL) {
        fprintf(stderr, "FAIL dlopen without the runtime: %s\n", dlerror());
        return 1;
    }
    void (*init_allein)(void) = (void (*)(void))dlsym(allein, "init_load_init");
    if (init_allein == NULL || dlsym(allein, "stlhost_auswerten") != NULL) {
        fprintf(stderr, "FAIL the plug-in alone: init_load_init missing or a runtime present\n");
        return 1;
    }
    init_allein();
    dlclose(allein);

    void *laufzeit = dlopen(argv[2], RTLD_NOW | RTLD_GLOBAL);
    if (laufzeit == NULL) {
        fprintf(stderr, "FAIL dlopen of the runtime: %s\n", dlerror());
        return 1;
    }
    void *plugin = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (plugin == NULL) {
        fprintf(stderr, "FAIL dlopen: %s\n", dlerror());
        return 1;
    }
    void (*init)(void) = (void (*)(void))dlsym(plugin, "init_load_init");
    void (*ende)(void) = (void (*)(void))dlsym(plugin, "exit_unload_exit");
    auswerten = (int (*)(const char *, char *, size_t))dlsym(laufzeit, "stlhost_auswerten");
    void (*beenden)(void) = (void (*)(void))dlsym(laufzeit, "stlhost_beenden");
    if (init == NULL || ende == NULL || auswerten == NULL || beenden == NULL) {
        fprintf(stderr, "FAIL missing entry: %s\n", dlerror());
        return 1;
    }
    const char *verborgen[] = {"stueckliste_erzeugen", "object_to_text", "wq_stl_erz_stldatei",
                               "make_text_string"};
    for (size_t i = 0; i < sizeof verborgen / sizeof verborgen[0]; ++i) {
        if (dlsym(plugin, verborgen[i]) != NULL) {
            fprintf(stderr, "FAIL %s is exported\n", verborgen[i]);
            fehler = 1;
        }
    }

    /* The runtime boots on first use; without the package nothing appears. */
    init();
    pruefe("(find-package \"stl_ai_package\")", "NIL");
    pruefe("(find-all-symbols \"WQ_STL_ERZ_STLDATEI\")", "NIL");

    /* With the package both commands are registered and answer. */
    pruefe("(progn (make-package \"stl_ai_package\" :use nil) t)", "T");
    init();
    pruefe(aufruf, antwort);
    pruefe("(fboundp '|stl_ai_package|:wq_stl_erz_stlformular)", "T");

    /* exit_unload_exit changes nothing: the commands stay and still work. */
    ende();
    pruefe("(fboundp '|stl_ai_package|:wq_stl_erz_stldatei)", "T");
    pruefe(aufruf, antwort);

    /* A thread that Lisp does not know is taken in on its first call. */
    pthread_t faden;
    if (pthread_create(&faden, NULL, im_faden, NULL) != 0 || pthread_join(faden, NULL) != 0) {
        fprintf(stderr, "FAIL thread\n");
        fehler = 1;
    }

    /* A Lisp error reaches the C caller as a status, not a crash. */
    char ergebnis[256];
    if (auswerten("(|stl_ai_package|:wq_stl_erz_stldatei 1)", ergebnis, sizeof ergebnis) != 1) {
        fprintf(stderr, "FAIL wrong call gave no error: %s\n", ergebnis);
        fehler = 1;
    }
    beenden();
    if (fehler == 0) printf("plug-in loaded, registered and called\n");
    return fehler;
}
