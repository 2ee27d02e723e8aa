;;; SPDX-License-Identifier: MIT
;;;; befehle.lisp - the two commands of the plug-in as Lisp code calls them:
;;;; results, file errors, separator, the form's integer arguments, wrong
;;;; calls, and paths at the 1023-byte limit.
(load (merge-pathnames "pruefung.lisp" *load-truename*))
(use-package "PRUEFUNG")

(defun datei (&rest args)
  (multiple-value-list (apply #'|stl_ai_package|:wq_stl_erz_stldatei args)))
(defun formular (&rest args)
  (multiple-value-list (apply #'|stl_ai_package|:wq_stl_erz_stlformular args)))

(defun lesen-meldung (pfad)
  (format nil "Kann Datei ~A nicht zum Lesen er~Cffnen" pfad (code-char #xF6)))
(defun schreiben-meldung (pfad)
  (format nil "Kann Datei ~A nicht zum Schreiben er~Cffnen" pfad (code-char #xF6)))

(defparameter *vorlage* (daten "liste.vorlage"))
(defparameter *attribute* (daten "attribute.txt"))
(defparameter *ueb* (datei-schreiben (testort "teile.ueb")
                                     "Welle" "2" "1" ";St37;Antrieb"
                                     "Deckel" "4" "-1" ";GG25;"))
(defparameter *kopf* "Pos |Anzahl|Benennung   |")

;;; Success: 0 and the empty message, and the list in the output file.
(let ((aus (testort "liste.txt")))
  (pruefe "success" (datei *ueb* *vorlage* aus *attribute* ";") '(0 ""))
  (pruefe "output" (datei-lesen aus)
          (list *kopf* "   1|     2|Antrieb     |" "    |     4|Deckel      |")))

;;; Only the separator's first character counts.
(dolist (fall '((";," "   1|     2|Antrieb     |")
                (";" "   1|     2|Antrieb     |")
                ("," "   1|     2|Welle       |")))
  (destructuring-bind (trenner zeile) fall
    (let ((aus (testort "trenner.txt")))
      (datei *ueb* *vorlage* aus *attribute* trenner)
      (pruefe trenner (second (datei-lesen aus)) zeile))))

;;; File errors: each file's number and message with its path, in the order
;;; the files are opened.
(let ((fehlt (testort "fehlt.ueb"))
      (aus (testort "fehler.txt")))
  (pruefe "missing transfer" (datei fehlt *vorlage* aus *attribute* ";")
          (list -1 (lesen-meldung fehlt)))
  (pruefe "nothing created" (datei-lesen aus) :missing)
  (pruefe "missing template" (datei *ueb* fehlt aus *attribute* ";")
          (list -2 (lesen-meldung fehlt)))
  (pruefe "output not writable" (datei *ueb* *vorlage* (testort "kein/ort.txt") *attribute* ";")
          (list -3 (schreiben-meldung (testort "kein/ort.txt"))))
  (pruefe "missing attributes" (datei *ueb* *vorlage* aus fehlt ";")
          (list -4 (lesen-meldung fehlt)))
  (pruefe "form: missing variables"
          (formular *ueb* fehlt (daten "formular.vorlage") aus *attribute* ";" 2 0)
          (list -10 (lesen-meldung fehlt))))

;;; The form's seventh argument is the part count, the eighth the suppress
;;; flag: one part per page, the second part without a Benennung.
(let ((aus (testort "formular.txt"))
      (var (daten "formular.var"))
      (vorlage (daten "formular.vorlage"))
      (ff (string (code-char 12))))
  (pruefe "form: count 2, suppress" (formular *ueb* var vorlage aus *attribute* ";" 2 1) '(0 ""))
  (pruefe "form: two pages, empty line dropped" (datei-lesen aus)
          (list "Kopf" "Welle     |" "Antrieb   |" "Fuss" ff
                "Kopf" "Deckel    |" "" "Fuss"))
  (pruefe "form: count 1, no suppress" (formular *ueb* var vorlage aus *attribute* ";" 1 0)
          '(0 ""))
  (pruefe "form: one page" (datei-lesen aus)
          (list "Kopf" "Welle     |" "Antrieb   |" "Fuss"))
  (formular *ueb* var vorlage aus *attribute* ";" 2 0)
  (pruefe "form: empty line kept" (nth 7 (datei-lesen aus)) "          |"))

;;; "Blatt x von y": a SEITEN variable gives the number of pages on every
;;; page, with the empty line left out or not.
(let ((aus (testort "blatt.txt"))
      (vorlage (datei-schreiben (testort "blatt.vorlage")
                                "STUECKLISTE ANZAHL/SEITE" "2" "STUECKLISTE VARIABLEN"
                                "$1=SEITE,Seite,1,%2.0f" "$2=SEITEN,Seiten,1,%2.0f"
                                "STUECKLISTE KOPF" "Blatt $1 von $2"
                                "STUECKLISTE ZEILE" "#1        |" "#2        |"
                                "STUECKLISTE PLATZHALTER" "#1=#T,-1" "#2=Benennung,-1"
                                "STUECKLISTE ENDE" "Fuss"))
      (ff (string (code-char 12))))
  (pruefe "form with SEITEN" (formular *ueb* (daten "formular.var") vorlage aus *attribute* ";" 2 1)
          '(0 ""))
  (pruefe "Blatt 1 von 2, Blatt 2 von 2" (datei-lesen aus)
          (list "Blatt  1 von  2" "Welle     |" "Antrieb   |" "Fuss" ff
                "Blatt  2 von  2" "Deckel    |" "" "Fuss"))
  (formular *ueb* (daten "formular.var") vorlage aus *attribute* ";" 1 0)
  (pruefe "Blatt 1 von 1" (first (datei-lesen aus)) "Blatt  1 von  1"))

;;; Wrong calls are Lisp errors a handler catches; nothing is written.
(let ((aus (testort "falsch.txt")))
  (pruefe-fehler "four arguments" program-error (datei *ueb* *vorlage* aus *attribute*))
  (pruefe-fehler "six arguments" program-error (datei *ueb* *vorlage* aus *attribute* ";" ";"))
  (pruefe-fehler "number as separator" type-error (datei *ueb* *vorlage* aus *attribute* 59))
  (pruefe-fehler "symbol as path" type-error (datei *ueb* *vorlage* 'aus *attribute* ";"))
  (pruefe-fehler "form: seven arguments" program-error
                 (formular *ueb* (daten "formular.var") (daten "formular.vorlage") aus
                           *attribute* ";" 2))
  (pruefe-fehler "form: string as count" type-error
                 (formular *ueb* (daten "formular.var") (daten "formular.vorlage") aus
                           *attribute* ";" "2" 0))
  (pruefe-fehler "form: count beyond 32 bits" type-error
                 (formular *ueb* (daten "formular.var") (daten "formular.vorlage") aus
                           *attribute* ";" (expt 2 40) 0))
  (pruefe "no output after wrong calls" (datei-lesen aus) :missing)
  (pruefe "handler-case value"
          (handler-case (datei *ueb*) (error () :caught))
          :caught)
  (pruefe "next call works" (datei *ueb* *vorlage* aus *attribute* ";") '(0 "")))

;;; Paths at the limit: 1023 bytes pass whole, 1024 are refused with that
;;; file's error, naming the path's first bytes; the 1023-byte cut of the
;;; refused path is not written.
(defun langer-pfad (laenge zeichen)
  "A path of LAENGE bytes in the test directory, its directories made."
  (let* ((pfad (testort ""))
         (stufe (make-string 200 :initial-element #\d)))
    (loop while (> (- laenge (length pfad)) 255)
          do (setf pfad (concatenate 'string pfad stufe "/")))
    (ensure-directories-exist pfad)
    (concatenate 'string pfad (make-string (- laenge (length pfad)) :initial-element zeichen))))

(let ((ganz (langer-pfad 1023 #\x))
      (zu-lang (langer-pfad 1024 #\y)))
  (pruefe "1023 bytes" (datei *ueb* *vorlage* ganz *attribute* ";") '(0 ""))
  (pruefe "written under its whole name" (first (datei-lesen ganz)) *kopf*)
  (let ((ergebnis (datei *ueb* *vorlage* zu-lang *attribute* ";")))
    (pruefe "1024 bytes: output error" (first ergebnis) -3)
    (pruefe "message names the start"
            (let ((m (second ergebnis)))
              (list (<= (length m) 1023)
                    (string= m (schreiben-meldung "") :end1 11 :end2 11)
                    (search (subseq zu-lang 0 900) m)))
            '(t t 11))
    (pruefe "cut name not written" (datei-lesen (subseq zu-lang 0 1023)) :missing))
  (let ((ergebnis (datei zu-lang *vorlage* ganz *attribute* ";")))
    (pruefe "1024-byte transfer: -1" (first ergebnis) -1)
    (pruefe "transfer message" (search (lesen-meldung "") (second ergebnis)) nil)
    (pruefe "transfer message start" (search (subseq zu-lang 0 900) (second ergebnis)) 11))
  (pruefe "long separator is no error"
          (datei *ueb* *vorlage* (testort "lang.txt") *attribute*
                 (concatenate 'string ";" (make-string 3000 :initial-element #\,)))
          '(0 "")))

(abschluss)
