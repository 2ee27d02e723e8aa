/* SPDX-License-Identifier: MIT */
/* sturm_test.c - several stl-lisp sessions at once under a storm of SIGINTs.
 *
 * Usage: sturm_test [--abbruch] SESSIONS ROUNDS STL-LISP ARGS...
 *
 * Each round sends one SIGINT to every session and waits a millisecond;
 * the storm starts when every session has printed "bereit". Without
 * --abbruch the sessions call a command in a loop (sturm.lisp) until the
 * file "stopp" appears in $STL_TESTORT: each must live through the storm
 * and end with status 0, having taken at least a tenth of the interrupts.
 * With --abbruch the sessions run Lisp
 * code between commands (a sleep): each must end with status 1, as one
 * Ctrl-C does. Either way every session must have ended within a few
 * seconds of the storm: a hang is killed and fails. $STL_STURM_EINGABE, if
 * set, names the file the sessions read as standard input. */
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { SITZUNGEN_GROESSE = 16, FRIST_SEKUNDEN = 10 };

/* Waits for pid until the deadline frist (CLOCK_MONOTONIC seconds); false,
 * with the session killed, when it has not ended by then. */
static int warten(pid_t pid, int *status, double frist) {
    const struct timespec pause = {0, 10000000};
    for (;;) {
        pid_t fertig = waitpid(pid, status, WNOHANG);
        if (fertig == pid) return 1;
        struct timespec jetzt;
        clock_gettime(CLOCK_MONOTONIC, &jetzt);
        if (fertig < 0 || (double)jetzt.tv_sec + (double)jetzt.tv_nsec / 1e9 > frist) break;
        nanosleep(&pause, NULL);
    }
    kill(pid, SIGKILL);
    waitpid(pid, status, 0);
    return 0;
}

int main(int argc, char **argv) {
    int abbruch = argc > 1 && strcmp(argv[1], "--abbruch") == 0;
    argv += abbruch;
    argc -= abbruch;
    if (argc < 4) {
        fprintf(stderr, "usage: sturm_test [--abbruch] SESSIONS ROUNDS STL-LISP ARGS...\n");
        return 2;
    }
    int sitzungen = atoi(argv[1]);
    int runden = atoi(argv[2]);
    const char *ort = getenv("STL_TESTORT");
    const char *eingabe = getenv("STL_STURM_EINGABE");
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
            if (eingabe != NULL) {
                int fd = open(eingabe, O_RDONLY);
                if (fd < 0) _exit(127);
                dup2(fd, 0);
                close(fd);
            }
            execv(argv[3], argv + 3);
            _exit(127);
        }
        close(enden[1]);
        aus[i] = fdopen(enden[0], "r");
    }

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

    struct timespec jetzt;
    clock_gettime(CLOCK_MONOTONIC, &jetzt);
    double frist = (double)jetzt.tv_sec + (double)jetzt.tv_nsec / 1e9 + FRIST_SEKUNDEN;
    int gelebt = 0, beendet = 0;
    for (int i = 0; i < sitzungen; ++i) {
        int status = 0;
        if (!warten(pid[i], &status, frist)) {
            fprintf(stderr, "FAIL session %d still ran %d s after the storm (killed)\n", i,
                    FRIST_SEKUNDEN);
            fehler = 1;
            continue;
        }
        long unterbrechungen = 0;
        while (fgets(zeile, sizeof zeile, aus[i]) != NULL) {
            fputs(zeile, stdout);
            sscanf(zeile, "sturm: %ld interrupts", &unterbrechungen);
        }
        if (WIFSIGNALED(status)) {
            fprintf(stderr, "FAIL session %d ended by signal %d\n", i, WTERMSIG(status));
            fehler = 1;
        } else if (abbruch && WEXITSTATUS(status) == 1) {
            ++beendet;
        } else if (abbruch || WEXITSTATUS(status) != 0) {
            fprintf(stderr, "FAIL session %d exited with %d\n", i, WEXITSTATUS(status));
            fehler = 1;
        } else if (unterbrechungen < runden / 10) {
            /* Signals of the same kind merge while one is pending, and a
             * slow session (a sanitizer build) takes fewer: a tenth must
             * arrive, or the storm missed the session. */
            fprintf(stderr, "FAIL session %d took only %ld of %d interrupts\n", i, unterbrechungen,
                    runden);
            fehler = 1;
        } else {
            ++gelebt;
        }
    }
    printf("%ld SIGINTs sent to %d sessions: %d went on, %d ended with status 1\n", gesendet,
           sitzungen, gelebt, beendet);
    return fehler;
}
