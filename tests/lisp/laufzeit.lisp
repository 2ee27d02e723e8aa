;;; SPDX-License-Identifier: MIT
;;;; laufzeit.lisp - the host runtime with the probe plug-in: arguments and
;;;; results on the value stack, text and integer conversion, and wrong calls
;;;; that must become ordinary, catchable Lisp errors.
(load (merge-pathnames "pruefung.lisp" *load-truename*))
(use-package "PRUEFUNG")

(defun probe (name &rest args)
  (multiple-value-list (apply (find-symbol name "stl_ai_package") args)))

;;; Registration: exported symbols, the name taken exactly as given.
(pruefe "exported" (nth-value 1 (find-symbol "PROBE_TEXT" "stl_ai_package")) :external)
(pruefe "internal" (nth-value 1 (find-symbol "probe_intern" "stl_ai_package")) :internal)
(pruefe "call by reader" (multiple-value-list (|stl_ai_package|:probe_zahl 7)) '(7))

;;; Texts pass whole, in every kind of Lisp string.
(let ((lang (make-string 5000 :initial-element #\x)))
  (dolist (fall (list (list "base" (coerce "abc" 'base-string) "abc" 3)
                      (list "empty" "" "" 0)
                      (list "unicode" (format nil "~C~C" (code-char #xF6) (code-char #x20AC))
                            (format nil "~C~C" (code-char #xF6) (code-char #x20AC)) 2)
                      (list "long" lang lang 5000)
                      (list "fill pointer"
                            (make-array 6 :element-type 'character :fill-pointer 2
                                          :initial-contents "abcdef")
                            "ab" 2)
                      (list "displaced"
                            (make-array 3 :element-type 'character
                                          :displaced-to "abcdef" :displaced-index-offset 2)
                            "cde" 3)))
    (destructuring-bind (name arg text laenge) fall
      (pruefe name (probe "PROBE_TEXT" arg) (list text laenge)))))

;;; Integers in the 32-bit range pass; others are type errors.
(dolist (n '(0 -1 2147483647 -2147483648))
  (pruefe "int range" (probe "PROBE_ZAHL" n) (list n)))
(dolist (arg (list 2147483648 -2147483649 (expt 10 30) 1.5 "5" nil))
  (pruefe-fehler "int type" type-error (probe "PROBE_ZAHL" arg)))

;;; Results: what the body leaves on the stack, in order.
(pruefe "reverse" (probe "PROBE_UMKEHREN" 1 "b" :c) '(:c "b" 1))
(pruefe "left as found" (probe "PROBE_LASSEN" 'x 'y) '(x y))
(pruefe "apply and funcall"
        (list (multiple-value-list (apply #'|stl_ai_package|:probe_umkehren '(1 2 3)))
              (multiple-value-list (funcall '|stl_ai_package|:probe_umkehren 4 5 6)))
        '((3 2 1) (6 5 4)))

;;; Wrong calls are Lisp errors that a handler can catch, and the next call
;;; works again.
(pruefe-fehler "too few" program-error (probe "PROBE_UMKEHREN" 1 2))
(pruefe-fehler "too many" program-error (probe "PROBE_UMKEHREN" 1 2 3 4))
(pruefe-fehler "far too many" program-error (apply #'|stl_ai_package|:probe_text
                                                    (make-list 100 :initial-element "x")))
(pruefe-fehler "not a string" type-error (probe "PROBE_TEXT" 42))
(pruefe-fehler "symbol is no string" type-error (probe "PROBE_TEXT" 'abc))
(pruefe-fehler "NUL inside" error (probe "PROBE_TEXT" (format nil "a~Cb" (code-char 0))))
(pruefe-fehler "too many results" error (probe "PROBE_VIELE"))
(pruefe-fehler "C++ exception" error (probe "PROBE_WURF"))
(pruefe-fehler "slot outside" error (probe "PROBE_AUSSERHALB"))
(pruefe "type error names the argument"
        (handler-case (probe "PROBE_TEXT" 42)
          (type-error (c) (list (type-error-datum c) (type-error-expected-type c))))
        '(42 string))
(pruefe "refused call reads as failed" (handler-case (probe "PROBE_GESCHEITERT")
                                         (program-error () :refused))
        :refused)
(pruefe "works after errors" (probe "PROBE_UMKEHREN" 1 2 3) '(3 2 1))
(pruefe "not failed" (probe "PROBE_GESCHEITERT" 1) '(0))

;;; Many calls with collections in between keep every text intact.
(pruefe "stress"
        (loop for i below 2000
              for s = (format nil "text ~D" i)
              always (equal (probe "PROBE_TEXT" s) (list s (length s)))
              do (when (zerop (mod i 500)) (ext:gc t)))
        t)

;;; load-plugin: loading again registers again; a bad path is an error.
(pruefe "load again" (stl-lisp:load-plugin (ext:getenv "STL_PROBE")) t)
(pruefe-fehler "bad plug-in path" error (stl-lisp:load-plugin "/nonexistent/libx.so"))

(abschluss)
