;;; SPDX-License-Identifier: MIT
;;;; stueckliste.lisp - what the CAD application's Lisp code does for a parts
;;;; list: it holds the parts of the gear unit SG 100 as Lisp data, writes the
;;;; transfer file (four lines per part) and the attribute file, calls the
;;;; plug-in's two commands and prints their results.
;;;;
;;;;   stl-lisp examples/stueckliste.lisp
;;;;
;;;; The files go to the directory named by STL_AUSGABE, or examples/ausgabe/.

(defpackage "STUECKLISTE-BEISPIEL" (:use "CL"))
(in-package "STUECKLISTE-BEISPIEL")

(defparameter *hier* (directory-namestring *load-truename*))
(defparameter *ausgabe*
  (let ((ort (ext:getenv "STL_AUSGABE")))
    (if (and ort (plusp (length ort)))
        (concatenate 'string (string-right-trim "/" ort) "/")
        (concatenate 'string *hier* "ausgabe/"))))

;;; The attribute columns, in the order of the values of every part.
(defparameter *attribute* '("Benennung" "Abmessung" "Norm" "Material" "Gewicht" "Sachnummer"))

;;; The parts: name in the model, quantity, position number (NIL: none) and
;;; the attribute values.
(defparameter *teile*
  '(("gehaeuse_unterteil" 1 1 ("Gehaeuse-Unterteil" "310x220x180" "" "EN-GJL-250" "18.400" "SG100-001"))
    ("gehaeusedeckel" 1 2 ("Gehaeusedeckel" "310x220x25" "" "EN-GJL-250" "4.900" "SG100-002"))
    ("antriebswelle" 1 3 ("Antriebswelle" "d30x245" "" "42CrMo4" "1.320" "SG100-003"))
    ("abtriebswelle" 1 4 ("Abtriebswelle" "d40x280" "" "42CrMo4" "2.610" "SG100-004"))
    ("ritzel_z17" 1 5 ("Ritzel z=17 m=2.5" "d47.5x40" "" "18CrNiMo7-6" "0.480" "SG100-005"))
    ("rad_z68" 1 6 ("Zahnrad z=68 m=2.5" "d175x36" "" "42CrMo4" "6.150" "SG100-006"))
    ("lagerdeckel" 2 7 ("Lagerdeckel" "d110x12" "" "S235JR" "0.640" "SG100-007"))
    ("lager_6206" 2 8 ("Rillenkugellager" "6206-2RS" "DIN 625" "100Cr6" "0.200" "N625-6206"))
    ("lager_6208" 2 9 ("Rillenkugellager" "6208-2RS" "DIN 625" "100Cr6" "0.370" "N625-6208"))
    ("rwdr_30" 1 10 ("Radialwellendichtring" "A30x47x7" "DIN 3760" "NBR" "0.015" "N3760-3047"))
    ("rwdr_40" 1 11 ("Radialwellendichtring" "A40x62x8" "DIN 3760" "NBR" "0.025" "N3760-4062"))
    ("passfeder_8" 1 12 ("Passfeder" "A8x7x32" "DIN 6885" "C45+C" "0.014" "N6885-0832"))
    ("passfeder_12_45" 1 13 ("Passfeder" "A12x8x45" "DIN 6885" "C45+C" "0.034" "N6885-1245"))
    ("passfeder_12_56" 1 14 ("Passfeder" "A12x8x56" "DIN 6885" "C45+C" "0.042" "N6885-1256"))
    ("sira_30" 2 15 ("Sicherungsring" "30x1.5" "DIN 471" "C75S" "0.004" "N471-030"))
    ("sira_40" 2 16 ("Sicherungsring" "40x1.75" "DIN 471" "C75S" "0.007" "N471-040"))
    ("zyl_m8x25" 8 17 ("Zylinderschraube" "M8x25" "ISO 4762" "8.8" "0.016" "I4762-0825"))
    ("sk_m6x16" 12 18 ("Sechskantschraube" "M6x16" "ISO 4017" "8.8" "0.006" "I4017-0616"))
    ("scheibe_8" 8 19 ("Scheibe" "8.4" "ISO 7089" "St" "0.002" "I7089-08"))
    ("stift_8x24" 2 20 ("Zylinderstift" "8m6x24" "ISO 8734" "1.3505" "0.009" "I8734-0824"))
    ("oelablass_m16" 1 21 ("Verschlussschraube" "M16x1.5" "DIN 910" "5.8" "0.040" "N910-16"))
    ("dichtring_16" 1 22 ("Dichtring" "A16x20" "DIN 7603" "Cu" "0.002" "N7603-1620"))
    ("entlueftung" 1 23 ("Entlueftungsfilter" "M16x1.5" "" "PA6" "0.030" "SG100-023"))
    ("schauglas" 1 24 ("Oelschauglas" "M22x1.5" "" "Al/PMMA" "0.035" "SG100-024"))
    ("flachdichtung" 1 25 ("Flachdichtung" "310x220x0.5" "" "AFM 34" "0.045" "SG100-025"))
    ("typschild" 1 26 ("" "80x40x0.8" "" "AlMg3" "0.007" "SG100-026"))
    ("oel_clp220" "0.8 l" nil ("Getriebeoel CLP 220" "" "DIN 51517-3" "" "0.720" "SG100-900"))))

(defparameter *trenner* ";")

(defun uebergabe-schreiben (pfad teile)
  "Writes the transfer file: per part its name, quantity, position number
(-1 for none) and the attribute values, each behind a separator."
  (with-open-file (aus pfad :direction :output :if-exists :supersede)
    (dolist (teil teile)
      (destructuring-bind (name anzahl posnr werte) teil
        (format aus "~A~%~A~%~A~%" name anzahl (or posnr -1))
        (dolist (w werte)
          (format aus "~A~A" *trenner* w))
        (terpri aus))))
  pfad)

(defun attribute-schreiben (pfad namen)
  "Writes the attribute file: one attribute name per line."
  (with-open-file (aus pfad :direction :output :if-exists :supersede)
    (dolist (n namen)
      (write-line n aus)))
  pfad)

(defun zeigen (titel nummer meldung datei)
  "Prints a command's results and, on success, the file it wrote."
  (format t "~&== ~A: ~D ~S~%" titel nummer meldung)
  (when (zerop nummer)
    (with-open-file (ein datei)
      (loop for zeile = (read-line ein nil) while zeile do (write-line zeile))))
  (zerop nummer))

(ensure-directories-exist *ausgabe*)
(let* ((ueb (uebergabe-schreiben (concatenate 'string *ausgabe* "getriebe-lisp.ueb") *teile*))
       (attr (attribute-schreiben (concatenate 'string *ausgabe* "getriebe-lisp.attr") *attribute*))
       (liste (concatenate 'string *ausgabe* "stueckliste-lisp.txt"))
       (form (concatenate 'string *ausgabe* "formular-lisp.txt"))
       (formvorlage (concatenate 'string *hier* "formular.vorlage"))
       (variablen (concatenate 'string *hier* "getriebe.var"))
       (gut t))
  (multiple-value-bind (nummer meldung)
      (|stl_ai_package|:wq_stl_erz_stldatei ueb (concatenate 'string *hier* "stueckliste.vorlage")
                                            liste attr *trenner*)
    (setf gut (zeigen "WQ_STL_ERZ_STLDATEI" nummer meldung liste)))
  (if (probe-file formvorlage)
      (multiple-value-bind (nummer meldung)
          (|stl_ai_package|:wq_stl_erz_stlformular ueb variablen formvorlage form attr *trenner*
                                                   (length *teile*) 0)
        (setf gut (and (zeigen "WQ_STL_ERZ_STLFORMULAR" nummer meldung form) gut)))
      (format t "~&== WQ_STL_ERZ_STLFORMULAR: no form template ~A yet~%" formvorlage))
  (unless gut
    (error "a command failed")))
