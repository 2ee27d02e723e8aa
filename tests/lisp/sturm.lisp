;;;; sturm.lisp - one session under a storm of SIGINTs (driven by
;;;; sturm_test): it calls the parts-list command in a loop; an interrupt
;;;; that comes during a call stops it (the call returns -11), one that
;;;; comes between its steps throws out of it, as a read-eval-print loop's
;;;; abort does, one that comes elsewhere is continued (the handlers defer
;;;; further interrupts, which would find no handler while one runs). When
;;;; the file "stopp" appears, a plain call must still work. Prints "bereit"
;;;; once the handlers stand and "sturm: N interrupts, M calls" at the end.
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
  "One call; an interrupt during it ends it. A refused call is noted."
  (catch 'abbruch
    (handler-bind ((ext:interactive-interrupt
                     (lambda (c)
                       (declare (ignore c))
                       (mp:without-interrupts
                         (incf *unterbrechungen*)
                         (throw 'abbruch nil)))))
      (handler-case (let ((ergebnis (aufruf)))
                      (incf *aufrufe*)
                      ;; A Ctrl-C during the call stops it: taken as well.
                      (when (eql (first ergebnis) -11) (incf *unterbrechungen*)))
        (error (c) (unless *abgewiesen* (setf *abgewiesen* (princ-to-string c))))))))

(handler-bind ((ext:interactive-interrupt
                 (lambda (c)
                   (mp:without-interrupts
                     (incf *unterbrechungen*)
                     (continue c)))))
  (format t "bereit~%")
  (finish-output)
  (loop until (probe-file *stopp*)
        do (loop repeat 20 do (ein-aufruf)))
  (pruefe "no call refused" *abgewiesen* nil)
  (pruefe "plain call after the storm" (aufruf) '(0 ""))
  (pruefe "its output" (datei-lesen *aus*) '("Pos |Anzahl|Benennung   |" "   1|     2|Antrieb     |"))
  (format t "sturm: ~D interrupts, ~D calls~%" *unterbrechungen* *aufrufe*))
(abschluss)
