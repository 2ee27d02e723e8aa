;;; SPDX-License-Identifier: MIT
;;;; registrierung.lisp - what init_load_init registers: the commands in
;;;; "stl_ai_package" when the package exists, nothing when it does not.
;;;; stl-lisp has created the package and loaded the plug-in (STL_PLUGIN).
(load (merge-pathnames "pruefung.lisp" *load-truename*))
(use-package "PRUEFUNG")

(defparameter *befehle* '("WQ_STL_ERZ_STLDATEI" "WQ_STL_ERZ_STLFORMULAR" "WQ_STL_HINWEISE"))

(defun registriert (paket)
  "Each command's symbol status in PAKET and whether it names a function."
  (mapcar (lambda (name)
            (multiple-value-bind (symbol status) (find-symbol name paket)
              (list name status (and status (fboundp symbol) t))))
          *befehle*))

(pruefe "all registered, exported"
        (registriert "stl_ai_package")
        '(("WQ_STL_ERZ_STLDATEI" :external t) ("WQ_STL_ERZ_STLFORMULAR" :external t)
          ("WQ_STL_HINWEISE" :external t)))
(pruefe "nothing else in the package"
        (let (namen)
          (do-symbols (s "stl_ai_package")
            (when (eq (symbol-package s) (find-package "stl_ai_package"))
              (push (symbol-name s) namen)))
          (sort namen #'string<))
        *befehle*)

;;; Without the package, loading the plug-in again registers nothing anywhere.
(delete-package "stl_ai_package")
(pruefe "load without package" (stl-lisp:load-plugin (ext:getenv "STL_PLUGIN")) t)
(pruefe "no package made" (find-package "stl_ai_package") nil)
(pruefe "no command anywhere"
        (mapcan (lambda (name) (copy-list (find-all-symbols name))) *befehle*)
        nil)

;;; A package the script makes itself receives the commands on the next load.
(make-package "stl_ai_package" :use nil)
(stl-lisp:load-plugin (ext:getenv "STL_PLUGIN"))
(pruefe "registered in the new package"
        (registriert "stl_ai_package")
        '(("WQ_STL_ERZ_STLDATEI" :external t) ("WQ_STL_ERZ_STLFORMULAR" :external t)
          ("WQ_STL_HINWEISE" :external t)))
(pruefe "callable"
        (first (multiple-value-list
                (|stl_ai_package|:wq_stl_erz_stldatei (testort "fehlt") "" "" "" ";")))
        -1)

(abschluss)
