;;; SPDX-License-Identifier: MIT
;;;; pruefung.lisp - a small check harness for the Lisp test scripts.
;;;; (pruefe name form expected) compares with EQUAL; (pruefe-fehler name
;;;; type form) expects FORM to signal a condition of TYPE. (abschluss) ends
;;;; the script: it signals an error when a check failed, so stl-lisp exits 1.

(defpackage "PRUEFUNG" (:use "CL")
  (:export "PRUEFE" "PRUEFE-FEHLER" "ABSCHLUSS" "TESTORT" "DATEN" "DATEI-SCHREIBEN"
           "DATEI-LESEN"))
(in-package "PRUEFUNG")

(defvar *geprueft* 0)
(defvar *fehlgeschlagen* 0)

(defun melden (name fmt &rest args)
  (incf *fehlgeschlagen*)
  (format t "~&FAIL ~A: ~?~%" name fmt args))

(defmacro pruefe (name form expected)
  `(let ((ist (handler-case ,form
                (error (c) (list :error (princ-to-string c)))))
         (soll ,expected))
     (incf *geprueft*)
     (unless (equal ist soll)
       (melden ,name "~S~%  gave     ~S~%  expected ~S" ',form ist soll))))

(defmacro pruefe-fehler (name type form)
  `(progn
     (incf *geprueft*)
     (handler-case (progn ,form (melden ,name "~S signalled nothing" ',form))
       (,type () t)
       (condition (c) (melden ,name "~S signalled ~S, not ~S" ',form (type-of c) ',type)))))

(defun abschluss ()
  (format t "~&~D checks, ~D failed~%" *geprueft* *fehlgeschlagen*)
  (unless (zerop *fehlgeschlagen*)
    (error "~D of ~D checks failed" *fehlgeschlagen* *geprueft*)))

(defun testort (name)
  "A path in this test's own empty working directory."
  (concatenate 'string (ext:getenv "STL_TESTORT") "/" name))

(defun daten (name)
  "A path in the test data directory."
  (concatenate 'string (ext:getenv "STL_TESTDATEN") "/" name))

(defun datei-schreiben (pfad &rest zeilen)
  (with-open-file (aus pfad :direction :output :if-exists :supersede)
    (dolist (z zeilen) (write-line z aus)))
  pfad)

(defun datei-lesen (pfad)
  "The lines of the file, or :missing."
  (with-open-file (ein pfad :if-does-not-exist nil)
    (if ein
        (loop for z = (read-line ein nil) while z collect z)
        :missing)))
