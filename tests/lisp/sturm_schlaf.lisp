;;; SPDX-License-Identifier: MIT
;;;; sturm_schlaf.lisp - standard input of a session under a storm of
;;;; SIGINTs (sturm_test --abbruch): Lisp code between commands, a sleep
;;;; that only a Ctrl-C ends early; the storm must end it as one Ctrl-C
;;;; does, with status 1, and nothing after it runs.
(format t "bereit~%")
(finish-output)
(sleep 60)
(format t "FAIL the sleep went on~%")
