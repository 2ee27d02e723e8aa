;;; SPDX-License-Identifier: MIT
;;;; hinweise.lisp - WQ_STL_HINWEISE: the notes of the last command as a list
;;;; of strings, emptied by every command; the commands' own results stay as
;;;; they are.
(load (merge-pathnames "pruefung.lisp" *load-truename*))
(use-package "PRUEFUNG")

(defun datei (&rest args)
  (multiple-value-list (apply #'|stl_ai_package|:wq_stl_erz_stldatei args)))
(defun hinweise () (|stl_ai_package|:wq_stl_hinweise))

(defparameter *vorlage* (daten "liste.vorlage"))
(defparameter *attribute* (daten "attribute.txt"))

;;; Before any command there is nothing to show.
(pruefe "no command yet" (hinweise) nil)

;;; A name longer than its field is cut, and the cut is noted with the
;;; transfer file's line; the command's results are those of a clean run.
(let ((ueb (datei-schreiben (testort "lang.ueb")
                            "Welle" "2" "1" ";St37;Antriebswelle lang"))
      (aus (testort "liste.txt")))
  (pruefe "results unchanged" (datei ueb *vorlage* aus *attribute* ";") '(0 ""))
  (pruefe "one note, the cut value"
          (hinweise)
          (list (format nil "~A:4: Teil 1: Wert \"Antriebswelle lang\" passt nicht in Feld #3 (Vorlage Zeile 5, 12 Zeichen breit), gekuerzt auf \"Antriebswell\"" ueb)))
  (pruefe "asking again gives the same" (length (hinweise)) 1)
  ;; A clean run empties the notes.
  (let ((gut (datei-schreiben (testort "gut.ueb") "Welle" "2" "1" ";St37;Welle")))
    (pruefe "clean run" (datei gut *vorlage* aus *attribute* ";") '(0 ""))
    (pruefe "no notes" (hinweise) nil)))

;;; A failed command gives its cause as the last string; its message is the
;;; one it always was.
(let ((vorlage (datei-schreiben (testort "farbe.vorlage")
                                "STUECKLISTE KOPF" "STUECKLISTE ZEILE" "#1"
                                "STUECKLISTE PLATZHALTER" "#1=Farbe,1"))
      (ueb (datei-schreiben (testort "t.ueb") "Welle" "2" "1" ";St37;Welle")))
  (pruefe "syntax error as before"
          (datei ueb vorlage (testort "aus.txt") *attribute* ";")
          (list -105 (format nil "Syntaxfehler in Zeile 5 in ~A" vorlage)))
  (pruefe "the cause"
          (hinweise)
          '("Ursache: \"Farbe\" steht nicht in der Attributdatei und ist keins von #T, #A, #P (die Attributdatei nennt Material, Benennung)")))

(pruefe-fehler "no arguments taken" program-error (|stl_ai_package|:wq_stl_hinweise 1))

(abschluss)
