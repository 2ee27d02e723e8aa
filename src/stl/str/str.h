// SPDX-License-Identifier: MIT
/*
 * str.h - the exported string functions and record analysis of the stl
 * library.
 *
 * Texts are zero-terminated byte strings in buffers owned by the caller;
 * characters compare as bytes. Note the position conventions: strpos,
 * rightpos, charpos and str count from 1; strnpos, insert_string and
 * remove_substring count from 0. Not found is -1, except for charpos (0)
 * and wq_get_extension (NULL).
 *
 * Valid C and C++. All functions are exported under these plain names.
 */
#ifndef STL_STR_H
#define STL_STR_H

#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif
#ifdef __cplusplus
extern "C" {
#endif

/* Every text argument must be a valid zero-terminated string (not NULL);
 * functions that change a text do so in its buffer and never make it
 * longer, except insert_string. */

/* Cuts the trailing spaces off in the buffer; returns a pointer into it,
 * past the leading spaces (which stay in the buffer). */
char *trim(char *text);
/* Moves the text left over its leading spaces; trailing spaces stay.
 * Returns 1. */
int strtrim(char *text);
/* 1-based position of the first occurrence of pattern; -1 if none or the
 * pattern is empty. */
int strpos(const char *text, const char *pattern);
/* 0-based index of the n-th (from 1) occurrence of pattern; -1 if none,
 * for n below 1 or an empty pattern. */
int strnpos(const char *text, const char *pattern, int n);
/* 1-based position of the last occurrence of c; -1 if none. */
int rightpos(const char *text, char c);
/* 1-based position of the first c at or behind position start; 0 if none. */
int charpos(const char *text, char c, int start);
/* Number of occurrences of c. */
int char_count(const char *text, char c);
/* Replaces the first occurrence of from by to: 1, or -1 if none. */
int charexch(char *text, char from, char to);
/* Removes every occurrence of c. */
void rm_char(char *text, char c);
/* Keeps at most count characters (at most 1023) from the 1-based position
 * start in text. Returns a pointer to one buffer shared by all callers
 * (not text), holding the same result: the next call of str overwrites
 * it, and threads must not call str at the same time. */
char *str(char *text, int start, int count);
/* Inserts ins before the 0-based index (in front for a negative index).
 * text's buffer must hold the result: at most 255 characters and the zero.
 * 0; -1 (text unchanged) when index is not below the length of text or the
 * result would be longer than 255 characters. */
int insert_string(char *text, const char *ins, int index);
/* Removes count characters from the 0-based index (all behind it when
 * fewer are left): 0; -1 (text unchanged) when index is not below the
 * length or index or count is negative. */
int remove_substring(char *text, int index, int count);
/* Pointer into name behind its last '.' (the first character never counts
 * as the dot; a name ending in '.' gives the empty text); NULL if none. */
char *wq_get_extension(char *name);
/* Formats value with format (one floating-point conversion such as
 * "%10.3f") into result and cuts trailing zeros of the fraction and a '.'
 * left at the end ("0" for an empty result). result must hold 1024 bytes.
 * Returns result. */
char *wq_double_nullen_abschneiden(double value, const char *format, char *result);

/* Splits a record (a line of fields separated by separator) into fields.
 * Spaces around the record are removed (the trailing ones in its buffer),
 * one separator at its start and one at its end are ignored, and spaces
 * behind a separator are dropped from the next field; with ' ' as the
 * separator a run of spaces separates two fields.
 * Field i goes to texts[i], a buffer of at least 30 bytes: a field is cut to
 * 29 characters. numbers[i] takes the field's value when the field begins
 * with a number ("2.5" in any locale), and is left unchanged otherwise.
 * There is no bound: texts and numbers must have an entry for every field
 * the record can have (use satz_analyse_c when that is not known).
 * Returns the number of fields. */
int satz_analyse(char *record, char **texts, double *numbers, char separator);
/* As satz_analyse, but with texts and numbers of capacity entries: -1, and
 * nothing stored, when the record has more fields. Also moves the record
 * left over its leading spaces in its buffer. */
int satz_analyse_c(char *record, int capacity, char **texts, double *numbers, char separator);

#ifdef __cplusplus
}
#endif
#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#endif
