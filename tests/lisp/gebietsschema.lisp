;;;; gebietsschema.lisp - texts between Lisp and the plug-in under the locale
;;;; named by LC_ALL (run once under C.UTF-8, once under C): the message's
;;;; o-umlaut arrives as one character under both, a UTF-8 path only where
;;;; the locale can convert it; under C it becomes the empty text.
;;;; This file is UTF-8.
(load (merge-pathnames "pruefung.lisp" *load-truename*))
(use-package "PRUEFUNG")

(defparameter *utf8* (search "UTF-8" (or (ext:getenv "LC_ALL") "")))

(defun datei (&rest args)
  (multiple-value-list (apply #'|stl_ai_package|:wq_stl_erz_stldatei args)))
(defun meldung (pfad)
  (format nil "Kann Datei ~A nicht zum Lesen er~Cffnen" pfad (code-char #xF6)))

;;; A source file is read as UTF-8 under a UTF-8 locale, byte by byte else.
(pruefe "source reading" (length "ö") (if *utf8* 1 2))

(let ((ascii (testort "fehlt.ueb"))
      (umlaut (testort (format nil "d~Cse.ueb" (code-char #xF6))))
      (aus (testort "aus.txt"))
      (vorlage (daten "liste.vorlage"))
      (attribute (daten "attribute.txt")))
  (pruefe "message umlaut" (datei ascii vorlage aus attribute ";") (list -1 (meldung ascii)))
  (pruefe "path umlaut" (datei umlaut vorlage aus attribute ";")
          (list -1 (meldung (if *utf8* umlaut ""))))
  (when *utf8*
    ;; The plug-in names the output file in UTF-8. (ECL's own file functions
    ;; pass names as Latin-1 bytes, so the test looks the file up by the
    ;; Latin-1 reading of those UTF-8 bytes.)
    (let* ((ueb (datei-schreiben (testort "teile.ueb") "Welle" "2" "1" ";St37;Antrieb"))
           (name "Stückliste.txt")
           (bytes (format nil "St~C~Cckliste.txt" (code-char #xC3) (code-char #xBC))))
      (pruefe "UTF-8 name" (datei ueb vorlage (testort name) attribute ";") '(0 ""))
      (pruefe "UTF-8 bytes on disk" (length (datei-lesen (testort bytes))) 2))))

(abschluss)
