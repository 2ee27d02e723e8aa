;;; SPDX-License-Identifier: MIT
;;;; gebietsschema.lisp - texts between Lisp and the plug-in under the locale
;;;; named by LC_ALL (run under C.UTF-8, C, and the 8-bit locales Latin-1 and
;;;; Latin-9): the message's o-umlaut arrives as one character under all of
;;;; them; a path reaches the plug-in as the bytes of a file name, the
;;;; locale's where it can hold the path, UTF-8 where it cannot (as in C),
;;;; and never as the empty path.
;;;; This file is UTF-8.
(load (merge-pathnames "pruefung.lisp" *load-truename*))
(use-package "PRUEFUNG")

(defparameter *gebiet* (or (ext:getenv "LC_ALL") ""))
(defparameter *satz*
  (cond ((search "UTF-8" *gebiet*) :utf-8)
        ((search "ISO-8859-15" *gebiet*) :latin-9)
        ((search "ISO-8859-1" *gebiet*) :latin-1)
        (t :c)))

(defun datei (&rest args)
  (multiple-value-list (apply #'|stl_ai_package|:wq_stl_erz_stldatei args)))
(defun meldung (pfad)
  (format nil "Kann Datei ~A nicht zum Lesen er~Cffnen" pfad (code-char #xF6)))
(defun text (&rest codes)
  "A string of the characters with these codes (a string stands for itself)."
  (apply #'concatenate 'string
         (mapcar (lambda (c) (if (stringp c) c (string (code-char c)))) codes)))

;;; A source file is read as UTF-8 under a UTF-8 locale and under C, in the
;;; locale's charset else.
(pruefe "source reading" (length "ö") (if (member *satz* '(:utf-8 :c)) 1 2))

(let ((ascii (testort "fehlt.ueb"))
      (vorlage (daten "liste.vorlage"))
      (attribute (daten "attribute.txt")))
  (pruefe "message umlaut" (datei ascii vorlage (testort "aus.txt") attribute ";")
          (list -1 (meldung ascii)))
  ;; A missing file with an umlaut and one with a euro sign: the message
  ;; names each as it is, under every locale.
  (dolist (name (list (text "d" #xF6 "se.ueb") (text #x20AC ".ueb")))
    (pruefe (format nil "path ~S" name)
            (datei (testort name) vorlage (testort "aus.txt") attribute ";")
            (list -1 (meldung (testort name)))))
  ;; The output file's name on disk: Latin-1 or Latin-9 bytes where the
  ;; locale holds the name, UTF-8 where it does not. (ECL's own file
  ;; functions take a name's characters as bytes, so the test looks each
  ;; file up by the characters of the bytes expected.)
  (let ((ueb (datei-schreiben (testort "teile.ueb") "Welle" "2" "1" ";St37;Antrieb")))
    (dolist (fall `((,(text "St" #xFC "ck.txt")
                     ,(if (member *satz* '(:latin-1 :latin-9))
                          (text "St" #xFC "ck.txt")
                          (text "St" #xC3 #xBC "ck.txt")))
                    (,(text #x20AC ".txt")
                     ,(if (eq *satz* :latin-9)
                          (text #xA4 ".txt")
                          (text #xE2 #x82 #xAC ".txt")))))
      (destructuring-bind (name bytes) fall
        (pruefe (format nil "name ~S" bytes) (datei ueb vorlage (testort name) attribute ";")
                '(0 ""))
        (pruefe (format nil "bytes of ~S on disk" bytes) (length (datei-lesen (testort bytes)))
                2)))))

(abschluss)
