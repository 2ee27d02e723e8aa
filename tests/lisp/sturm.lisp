;;; SPDX-License-Identifier: MIT
;;;; sturm.lisp - one session under a storm of SIGINTs (driven by
;;;; sturm_test): it calls the parts-list command in a loop, each call a
;;;; form of its own as the host runs them (%ABGESICHERT): an interrupt that
;;;; comes during a call stops it (the call returns -11), one that comes
;;;; between its steps ends that form as an unhandled Ctrl-C does; the
;;;; loop defers interrupts, so that a call's form takes each. When the file
;;;; "stopp" appears, a plain call must still work. Prints "bereit" once
;;;; the loop starts and "sturm: N interrupts, M calls" at the end.
(load (merge-pathnames "pruefung.lisp" *load-truename*))
(use-package "PRUEFUNG")

(defparameter *ueb* (datei-schreiben (testort (format nil "teile~D.ueb" (ext:getpid)))
                                     "Welle" "2" "1" ";St37;Antrieb"))
(defparameter *aus* (testort (format nil "liste~D.txt" (ext:getpid))))
(defparameter *stopp* (testort "stopp"))
(defvar *unterbrechungen* 0)
(defvar *aufrufe* 0)
(defvar *abgewiesen* nil)

(defun aufruf ()
  (multiple-value-list
   (|stl_ai_package|:wq_stl_erz_stldatei *ueb* (daten "liste.vorlage") *aus*
                                         (daten "attribute.txt") ";")))

(defun ein-aufruf ()
  "One call; a refused call is noted. True when the call ran to its end."
  (handler-case (let ((ergebnis (aufruf)))
                  (incf *aufrufe*)
                  ;; A Ctrl-C during the call stops it: taken as well.
                  (when (eql (first ergebnis) -11) (incf *unterbrechungen*))
                  t)
    (error (c) (unless *abgewiesen* (setf *abgewiesen* (princ-to-string c))) t)))

;; The host's report of each Ctrl-C taken between steps goes nowhere. The
;; loop itself defers interrupts from "bereit" on, so that each is taken by
;; a call's form.
(let ((*error-output* (make-broadcast-stream)))
  (mp:without-interrupts
    (format t "bereit~%")
    (finish-output)
    (loop until (probe-file *stopp*)
          do (loop repeat 20
                   do (unless (stl-lisp::%abgesichert () (mp:with-local-interrupts (ein-aufruf)))
                        (incf *unterbrechungen*))))))
(pruefe "no call refused" *abgewiesen* nil)
(pruefe "plain call after the storm" (aufruf) '(0 ""))
(pruefe "its output" (datei-lesen *aus*) '("Pos |Anzahl|Benennung   |" "   1|     2|Antrieb     |"))
(format t "sturm: ~D interrupts, ~D calls~%" *unterbrechungen* *aufrufe*)
(abschluss)
