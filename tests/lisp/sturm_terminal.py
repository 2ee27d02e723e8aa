#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""sturm_terminal.py STL-LISP LIBSTL - a storm of SIGINTs on an interactive
stl-lisp session (on a pseudo-terminal) while it runs Lisp code between
commands, a (sleep 30): the sleep ends as after one Ctrl-C, the session is
back at its prompt and evaluates the next form; three storms in a row."""
import os
import pty
import select
import signal
import sys
import time

PROMPT = b"COMMON-LISP-USER> "


def lesen_bis(fd, ende, frist):
    """What the session writes until it ends with ende or frist seconds pass."""
    text = b""
    schluss = time.monotonic() + frist
    while not text.endswith(ende) and time.monotonic() < schluss:
        bereit, _, _ = select.select([fd], [], [], 0.05)
        if bereit:
            try:
                stueck = os.read(fd, 4096)
            except OSError:
                break
            if not stueck:
                break
            text += stueck
    return text


def main():
    stl_lisp, libstl = sys.argv[1], sys.argv[2]
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["LC_ALL"] = "C.UTF-8"
        os.execv(stl_lisp, [stl_lisp, "--plugin", libstl])
    fehler = []
    if not lesen_bis(fd, PROMPT, 10).endswith(PROMPT):
        fehler.append("no prompt at the start")
    for runde in range(3):
        os.write(fd, b"(sleep 30)\n")
        time.sleep(0.3)
        anfang = time.monotonic()
        for _ in range(2000):
            os.kill(pid, signal.SIGINT)
        text = lesen_bis(fd, PROMPT, 10)
        if not text.endswith(PROMPT) or time.monotonic() - anfang > 5:
            fehler.append(f"storm {runde}: not back at the prompt: {text!r}")
            break
        if b"Console interrupt." not in text:
            fehler.append(f"storm {runde}: no report of the Ctrl-C: {text!r}")
        # SIGINTs that arrive after the prompt is back are a Ctrl-C of their
        # own at the prompt: they are let through before the next form.
        while lesen_bis(fd, PROMPT, 0.5).endswith(PROMPT):
            pass
        os.write(fd, b"(+ 1 2)\n")
        text = lesen_bis(fd, PROMPT, 10)
        if b"\n3\r\n" not in text.replace(b"\r\r", b"\r"):
            fehler.append(f"storm {runde}: the next form gave {text!r}")
    os.write(fd, b"(ext:quit 0)\n")
    schluss = time.monotonic() + 10
    status = None
    while time.monotonic() < schluss:
        fertig, roh = os.waitpid(pid, os.WNOHANG)
        if fertig == pid:
            status = roh
            break
        lesen_bis(fd, b"\0", 0.1)
    if status is None:
        os.kill(pid, signal.SIGKILL)
        os.waitpid(pid, 0)
        fehler.append("the session did not end")
    elif not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
        fehler.append(f"the session ended with status {status}")
    for f in fehler:
        print("FAIL " + f)
    if not fehler:
        print("sturm_terminal: three storms, back at the prompt after each")
    return 1 if fehler else 0


if __name__ == "__main__":
    sys.exit(main())
