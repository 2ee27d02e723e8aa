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

/* Cuts trailing spaces off in place; returns a pointer past the leading spaces. */
char *trim(char *text);
/* Moves the text left over its leading spaces; returns 1. */
int strtrim(char *text);
/* 1-based position of the first occurrence of pattern; -1 if none. */
int strpos(const char *text, const char *pattern);
/* 0-based index of the n-th (from 1) occurrence of pattern; -1 if none. */
int strnpos(const char *text, const char *pattern, int n);
/* 1-based position of the last occurrence of c; -1 if none. */
int rightpos(const char *text, char c);
/* 1-based position of the first c at or behind start; 0 if none. */
int charpos(const char *text, char c, int start);
/* Number of occurrences of c. */
int char_count(const char *text, char c);
/* Replaces the first occurrence of from by to: 1, or -1 if none. */
int charexch(char *text, char from, char to);
/* Removes every occurrence of c. */
void rm_char(char *text, char c);
/* Keeps count characters from position start; result also in a shared buffer. */
char *str(char *text, int start, int count);
/* Inserts ins before index; -1 (text unchanged) when refused. */
int insert_string(char *text, const char *ins, int index);
/* Removes count characters from index: 0, or -1 when index is past the text. */
int remove_substring(char *text, int index, int count);
/* The text behind the last '.' (not the first character); NULL if none. */
char *wq_get_extension(char *name);
/* Formats value and cuts trailing zeros of the fraction; returns result. */
char *wq_double_nullen_abschneiden(double value, const char *format, char *result);

/* Splits a record into fields as texts and numbers; returns the field count. */
int satz_analyse(char *record, char **texts, double *numbers, char separator);
/* As satz_analyse, but -1 when the record has more fields than capacity. */
int satz_analyse_c(char *record, int capacity, char **texts, double *numbers, char separator);

#ifdef __cplusplus
}
#endif
#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#endif
