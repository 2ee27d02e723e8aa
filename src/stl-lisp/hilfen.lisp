;;; SPDX-License-Identifier: MIT
;;;; hilfen.lisp - the host runtime's Lisp helpers in the package STL-LISP:
;;;; loading plug-ins, registering their commands, the guarded evaluation of
;;;; files, --eval forms and the REPL, and the standard streams in the
;;;; locale's charset. Read and evaluated form by form at boot
;;;; (laufzeit.cpp); the build embeds this file (cmake/einbetten.cmake), so
;;;; it must hold ASCII only.

(defun load-plugin (path)
  "Loads the plug-in library at PATH and calls its init_load_init, which
registers its commands in the packages that exist now. Returns T."
  (let* ((name (namestring path))
         (fehler (%plugin-laden (if (find #\/ name) name (concatenate 'string "./" name)))))
    (when fehler
      (error "Cannot load the plug-in ~A: ~A" path fehler))
    t))

(defun %registrieren (name package status body)
  (handler-case
      (let ((symbol (intern name package)))
        (when (eql status 2)
          (export symbol package))
        (setf (fdefinition symbol) (%befehl-eintrag symbol body))
        symbol)
    (error () nil)))

(defun %melden (condition &optional file)
  (ignore-errors
   (format *error-output* "~&stl-lisp: ~@[~A: ~]~A~%" file condition)
   (finish-output *error-output*)))

(defmacro %abgesichert ((&optional file) &body body)
  "Runs BODY; a serious condition that nobody handles, or the debugger,
is reported on *error-output* and makes the form return NIL. So does a
Ctrl-C outside a command: its interrupt throws to %STRG-C, and the Ctrl-C
is signalled here, outside the signal handler; one that came while no
form ran is taken before BODY."
  `(catch '%abbruch
     (handler-bind ((serious-condition
                      (lambda (c) (%melden c ,file) (throw '%abbruch nil))))
       (let ((*debugger-hook*
               (lambda (c hook)
                 (declare (ignore hook))
                 (%melden c ,file)
                 (throw '%abbruch nil)))
             (werte nil))
         (if (eq (catch '%strg-c
                   (%strg-c-nachholen)
                   (setf werte (multiple-value-list (progn ,@body)))
                   nil)
                 '%strg-c)
             (progn (%strg-c-melden) nil)
             (values-list werte))))))

(defun %strg-c-abschliessen ()
  "At the end of the run: a Ctrl-C that came and was not taken yet is
reported as one during a form; T then."
  (when (%strg-c-offen)
    (%abgesichert () (%strg-c-melden))
    t))

(defun %datei-laden (file)
  (%abgesichert (file)
    (let ((*load-verbose* nil) (*load-print* nil))
      (load file)
      t)))

(defun %repl (interaktiv)
  "Reads, evaluates and prints the forms of standard input; returns the exit
status. INTERAKTIV (a terminal): with prompts, and an error only ends the
form. Otherwise without prompts, and the first unhandled error ends the
input with status 1, as in a file."
  (let ((eof (list nil)))
    (loop
      (when interaktiv
        (format t "~&~A> " (package-name *package*))
        (finish-output))
      (let* ((gelesen nil)
             (form (%abgesichert () (prog1 (read *standard-input* nil eof) (setf gelesen t)))))
        (when (eq form eof)
          (if interaktiv (terpri) (fresh-line))
          (finish-output)
          (return (if (and (not interaktiv) (%strg-c-abschliessen)) 1 0)))
        (unless (and gelesen
                     (%abgesichert ()
                       (let ((werte (multiple-value-list (eval form))))
                         (setf *** ** ** * * (first werte))
                         (dolist (w werte)
                           (format t "~&~S" w))
                         (finish-output)
                         t)))
          (unless interaktiv
            (fresh-line)
            (finish-output)
            (return 1)))))))

(defun %formen-auswerten (bytes)
  "Evaluates the forms of BYTES (a string of byte codes, in the locale's
charset) as --eval does; T, or NIL after an unhandled error."
  (%abgesichert ("--eval")
    (let ((ein (ext:make-sequence-input-stream
                (map '(vector (unsigned-byte 8)) #'char-code bytes)
                :external-format ext:*default-external-format*))
          (eof (list nil)))
      (loop for form = (read ein nil eof)
            until (eq form eof)
            do (eval form))
      t)))

;;; Output to the standard streams in a locale that is not UTF-8: every
;;; character goes out as the locale's bytes, transliterated where the
;;; locale lacks it (%zeichen-kodieren), through a Latin-1 stream that
;;; writes each byte as it is.
(defclass %ausgabe (gray:fundamental-character-output-stream)
  ((ziel :initarg :ziel)
   (spalte :initform 0)
   (bytes :initform (make-hash-table))))

(defmethod gray:stream-write-char ((s %ausgabe) c)
  (let ((code (char-code c))
        (ziel (slot-value s 'ziel)))
    (if (< code 128)
        (write-char c ziel)
        (write-string (or (gethash code (slot-value s 'bytes))
                          (setf (gethash code (slot-value s 'bytes)) (%zeichen-kodieren code)))
                      ziel))
    (setf (slot-value s 'spalte) (if (char= c #\Newline) 0 (1+ (slot-value s 'spalte))))
    c))
(defmethod gray:stream-line-column ((s %ausgabe)) (slot-value s 'spalte))
(defmethod gray:stream-finish-output ((s %ausgabe)) (finish-output (slot-value s 'ziel)))
(defmethod gray:stream-force-output ((s %ausgabe)) (force-output (slot-value s 'ziel)))
(defmethod gray:stream-clear-output ((s %ausgabe)) (clear-output (slot-value s 'ziel)))

(defun %format-von (zeichensatz)
  "ECL's external format for the locale's charset name, or NIL."
  (let ((namen (list zeichensatz
                     (if (and (> (length zeichensatz) 4) (string-equal "ISO-" zeichensatz :end2 4))
                         (concatenate 'string "ISO" (subseq zeichensatz 4))
                         zeichensatz))))
    (dolist (n namen)
      (let ((k (find-symbol (string-upcase n) "KEYWORD")))
        (when (and k (member k (ext:all-encodings)))
          (return k))))))

(defun %zeichensatz-einrichten (zeichensatz)
  "Sets the streams up for ZEICHENSATZ, the locale's charset: source files,
standard input and files opened by Lisp are read in it (in UTF-8 under the
C locale or when ECL lacks it, Latin-1 as the last resort); output to the
standard streams is written in it."
  (let* ((utf8 (string-equal zeichensatz "UTF-8"))
         (ascii (member zeichensatz '("ANSI_X3.4-1968" "ASCII" "US-ASCII") :test #'string-equal))
         (format (cond ((or utf8 ascii) :utf-8)
                       ((%format-von zeichensatz))
                       (t :latin-1))))
    (setf ext:*default-external-format* format)
    (ignore-errors (setf (stream-external-format ext:+process-standard-input+) format))
    (dolist (s (list ext:+process-standard-output+ ext:+process-error-output+))
      (ignore-errors (setf (stream-external-format s) (if utf8 :utf-8 :latin-1))))
    (unless utf8
      (let ((aus (make-instance '%ausgabe :ziel ext:+process-standard-output+))
            (fehler (make-instance '%ausgabe :ziel ext:+process-error-output+)))
        (setf *standard-output* aus
              *error-output* fehler
              *trace-output* aus
              *terminal-io* (make-two-way-stream ext:+process-standard-input+ aus))))
    format))

(defun %auswerten (text)
  (let ((*package* (find-package "CL-USER"))
        (werte nil)
        (fehler nil))
    (catch '%abbruch
      (handler-bind ((serious-condition
                       (lambda (c)
                         (setf fehler (or (ignore-errors (princ-to-string c)) "error"))
                         (throw '%abbruch nil))))
        (let ((eof (list nil)))
          (with-input-from-string (in text)
            (loop for form = (read in nil eof)
                  until (eq form eof)
                  do (setf werte (multiple-value-list (eval form))))))))
    (if fehler
        (values nil fehler)
        (values t (format nil "~{~S~^ ~}" werte)))))
