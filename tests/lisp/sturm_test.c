/* sturm_test.c - several stl-lisp sessions at once under a storm of SIGINTs
 * while each calls a command in a loop (sturm.lisp): every session must
 * live through it, and a plain call must work afterwards.
 *
 * Usage: sturm_test SESSIONS ROUNDS STL-LISP ARGS...
 * Runs in $STL_TESTORT; each round sends one SIGINT to every session and
 * waits a millisecond. */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { SITZUNGEN_GROESSE = 16 };

int main(int argc, char **argv) {
    if (argc < 4) {
        fprintf(stderr, "usage: sturm_test SESSIONS ROUNDS STL-LISP ARGS...\n");
        return 2;
    }
    int sitzungen = atoi(argv[1]);
    int runden = atoi(argv[2]);
    const char *ort = getenv("STL_TESTORT");
    if (sitzungen < 1 || sitzungen > SITZUNGEN_GROESSE || runden < 1 || ort == NULL) {
        fprintf(stderr, "sturm_test: bad arguments or no STL_TESTORT\n");
        return 2;
    }
    char stopp[4096];
    snprintf(stopp, sizeof stopp, "%s/stopp", ort);
    unlink(stopp);

    pid_t pid[SITZUNGEN_GROESSE];
    FILE *aus[SITZUNGEN_GROESSE];
    for (int i = 0; i < sitzungen; ++i) {
        int enden[2];
        if (pipe(enden) != 0) return 1;
        pid[i] = fork();
        if (pid[i] < 0) return 1;
        if (pid[i] == 0) {
            dup2(enden[1], 1);
            close(enden[0]);
            close(enden[1]);
            execv(argv[3], argv + 3);
            _exit(127);
        }
        close(enden[1]);
        aus[i] = fdopen(enden[0], "r");
    }

    /* The storm starts when every session has its handlers set up. */
    char zeile[4096];
    int fehler = 0;
    for (int i = 0; i < sitzungen; ++i) {
        if (fgets(zeile, sizeof zeile, aus[i]) == NULL || strcmp(zeile, "bereit\n") != 0) {
            fprintf(stderr, "FAIL session %d did not start\n", i);
            fehler = 1;
        }
    }
    long gesendet = 0;
    const struct timespec pause = {0, 1000000};
    for (int r = 0; r < runden && !fehler; ++r) {
        for (int i = 0; i < sitzungen; ++i)
            if (kill(pid[i], SIGINT) == 0) ++gesendet;
        nanosleep(&pause, NULL);
    }
    /* Interrupts still on their way are taken while the loops go on. */
    const struct timespec nachlauf = {0, 200000000};
    nanosleep(&nachlauf, NULL);
    FILE *f = fopen(stopp, "w");
    if (f != NULL) fclose(f);

    for (int i = 0; i < sitzungen; ++i) {
        long unterbrechungen = 0;
        while (fgets(zeile, sizeof zeile, aus[i]) != NULL) {
            fputs(zeile, stdout);
            sscanf(zeile, "sturm: %ld interrupts", &unterbrechungen);
        }
        int status = 0;
        waitpid(pid[i], &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            if (WIFSIGNALED(status))
                fprintf(stderr, "FAIL session %d ended by signal %d\n", i, WTERMSIG(status));
            else
                fprintf(stderr, "FAIL session %d exited with %d\n", i, WEXITSTATUS(status));
            fehler = 1;
        } else if (unterbrechungen < runden / 10) {
            /* Signals of the same kind merge while one is pending, and a
             * slow session (a sanitizer build) takes fewer: a tenth must
             * arrive, or the storm missed the session. */
            fprintf(stderr, "FAIL session %d took only %ld of %d interrupts\n", i, unterbrechungen,
                    runden);
            fehler = 1;
        }
    }
    printf("%ld SIGINTs sent to %d sessions\n", gesendet, sitzungen);
    return fehler;
}
