;;; SPDX-License-Identifier: MIT
;;;; dateigrenze.lisp - both commands under a file-size limit (the test runs
;;;; stl-lisp under "ulimit -f 8", 4 KiB): a list that outgrows it is the
;;;; write error -9 and the session goes on, also when SIGXFSZ has its
;;;; default action (the commands block it while they run); stl-lisp itself
;;;; ignores SIGXFSZ, so Lisp's own writes beyond the limit end the session
;;;; neither.
(load (merge-pathnames "pruefung.lisp" *load-truename*))
(use-package "PRUEFUNG")

(defun datei (&rest args)
  (multiple-value-list (apply #'|stl_ai_package|:wq_stl_erz_stldatei args)))
(defun formular (&rest args)
  (multiple-value-list (apply #'|stl_ai_package|:wq_stl_erz_stlformular args)))
(defun schreibfehler (pfad)
  (list -9 (format nil "Fehler beim Schreiben in Datei ~A" pfad)))

;;; Twenty parts, each written as a line of 1000 characters: 20 KB of list
;;; from small inputs.
(defparameter *breit* (make-string 990 :initial-element #\.))
(defparameter *ueb*
  (apply #'datei-schreiben (testort "teile.ueb")
         (loop for i below 20 append (list "Welle" "1" (princ-to-string i) ";St37;Antrieb"))))
(defparameter *liste*
  (datei-schreiben (testort "liste.vorlage")
                   "STUECKLISTE KOPF" "Kopf" "STUECKLISTE ZEILE" (format nil "#1|~A" *breit*)
                   "STUECKLISTE PLATZHALTER" "#1=#T,1" "STUECKLISTE ENDE"))
(defparameter *form*
  (datei-schreiben (testort "formular.vorlage")
                   "STUECKLISTE ANZAHL/SEITE" "2" "STUECKLISTE VARIABLEN" "STUECKLISTE KOPF" "Kopf"
                   "STUECKLISTE ZEILE" (format nil "#1|~A" *breit*) "STUECKLISTE PLATZHALTER"
                   "#1=#T,1" "STUECKLISTE ENDE" "Fuss"))
(defparameter *klein* (datei-schreiben (testort "klein.ueb") "Welle" "1" "1" ";St37;Antrieb"))

(pruefe "Lisp's own write beyond the limit stops at the limit"
        (progn
          (ignore-errors
           (with-open-file (aus (testort "lisp.txt") :direction :output)
             (dotimes (i 20) (write-line *breit* aus))))
          (with-open-file (ein (testort "lisp.txt")) (<= (file-length ein) 4096)))
        t)

(dolist (wirkung '(:ignore :default))
  (ext:catch-signal ext:+sigxfsz+ wirkung)
  (let ((aus (testort (format nil "liste-~(~A~).txt" wirkung)))
        (formular-aus (testort (format nil "formular-~(~A~).txt" wirkung))))
    (pruefe (format nil "file command, SIGXFSZ ~A" wirkung)
            (datei *ueb* *liste* aus (daten "attribute.txt") ";")
            (schreibfehler aus))
    (pruefe (format nil "form command, SIGXFSZ ~A" wirkung)
            (formular *ueb* (daten "formular.var") *form* formular-aus (daten "attribute.txt")
                      ";" 20 0)
            (schreibfehler formular-aus))
    (pruefe (format nil "a small list still works, SIGXFSZ ~A" wirkung)
            (datei *klein* *liste* aus (daten "attribute.txt") ";")
            '(0 ""))))

(abschluss)
