#pragma once
/* The exported functions of libtessdb10.so, in the order of their export
   numbers (1 to 76). A handle is the address of a table object; texts are
   zero-terminated bytes in the Korean code page (a null pointer is an empty
   text); a text result belongs to the handle and stays valid until the next
   call on it. Booleans: 0 false, any other value true (low byte only);
   results are 1 or 0.

   No call lets an exception out: a failing call returns its failure value
   (a null handle, false, 0, an empty text, or nothing; Index, whose 0
   means success, answers 1) and keeps the failure as the last error of its
   handle and of the calling thread. Every
   call replaces the last error of the thread and, when it has one, of its
   handle (a call that succeeds leaves "no error"). LastError reads it:

     int32_t LastError(TessHandle h, const char **Text)

   h is a live handle, or null for the calling thread's last call. The
   result is 0 when that call succeeded, else the kind of the failure plus
   one: 1 general (tables, fields, files, locks), 2 encryption (passwords),
   3 expression (keys, filters), 4 range (a value or count out of range),
   5 conversion (a text that is no number or date), 6 other (out of memory,
   ...). When Text is not null it receives the failure's message (empty
   for none), valid until the next call on the same handle or thread.
   LastError itself changes no last error. It is exported beside the 76
   below; the program's binding (VyDbfLibrary) and the tests turn a failure
   back into ETessDbError (TessDbError.h) with the same kind and text. */
#include <stdint.h>

typedef void *TessHandle;
typedef unsigned char TessBool;

/* X(identifier, exported name, result, arguments): the identifier differs
   from the exported name only for EOF, which the C library takes as a
   macro. */
#define TESSDB10_FUNCTIONS(X)                                                                      \
    X(InitDBFTable, "InitDBFTable", TessHandle,                                                    \
      (const char *FileName, const char *Password, TessBool ReadWrite, TessBool Shared))           \
    X(CreateDBF, "CreateDBF", int32_t,                                                             \
      (const char *FileName, const char *Password, uint8_t TableType, const char *FieldList))      \
    X(ReleaseDBFTable, "ReleaseDBFTable", void, (TessHandle h))                                    \
    X(GetActive, "GetActive", TessBool, (TessHandle h))                                            \
    X(SetActive, "SetActive", void, (TessHandle h, TessBool Active))                               \
    X(GetRecNo, "GetRecNo", int32_t, (TessHandle h))                                               \
    X(SetRecNo, "SetRecNo", void, (TessHandle h, int32_t RecNo))                                   \
    X(Append, "Append", void, (TessHandle h))                                                      \
    X(BOF, "BOF", TessBool, (TessHandle h))                                                        \
    X(EOF_, "EOF", TessBool, (TessHandle h))                                                       \
    X(DateGet, "DateGet", int32_t, (TessHandle h, const char *Name))                               \
    X(DateGetN, "DateGetN", int32_t, (TessHandle h, int32_t FieldNo))                              \
    X(Deleted, "Deleted", TessBool, (TessHandle h))                                                \
    X(Field, "Field", const char *, (TessHandle h, int32_t FieldNo))                               \
    X(FieldCount, "FieldCount", int32_t, (TessHandle h))                                           \
    X(FieldDec, "FieldDec", int32_t, (TessHandle h, int32_t FieldNo))                              \
    X(FieldGet, "FieldGet", const char *, (TessHandle h, const char *Name))                        \
    X(FieldGetN, "FieldGetN", const char *, (TessHandle h, int32_t FieldNo))                       \
    X(FieldLen, "FieldLen", int32_t, (TessHandle h, int32_t FieldNo))                              \
    X(FieldNo, "FieldNo", int32_t, (TessHandle h, const char *Name))                               \
    X(FieldType, "FieldType", uint8_t, (TessHandle h, int32_t FieldNo))                            \
    X(Find, "Find", TessBool, (TessHandle h, const char *Key, TessBool Exact, TessBool Near))      \
    X(FloatGet, "FloatGet", double, (TessHandle h, const char *Name))                              \
    X(FloatGetN, "FloatGetN", double, (TessHandle h, int32_t FieldNo))                             \
    X(IndexCount, "IndexCount", int32_t, (TessHandle h))                                           \
    X(IndexAscending, "IndexAscending", TessBool, (TessHandle h, int32_t TagNo))                   \
    X(Index, "Index", int32_t, (TessHandle h, const char *FileNames, const char *TagName))         \
    X(IndexCurrent, "IndexCurrent", const char *, (TessHandle h))                                  \
    X(IndexUnique, "IndexUnique", TessBool, (TessHandle h, int32_t TagNo))                         \
    X(IndexExpression, "IndexExpression", const char *, (TessHandle h, int32_t TagNo))             \
    X(IndexTagName, "IndexTagName", const char *, (TessHandle h, int32_t TagNo))                   \
    X(IndexFilter, "IndexFilter", const char *, (TessHandle h, int32_t TagNo))                     \
    X(IntegerGet, "IntegerGet", int32_t, (TessHandle h, const char *Name))                         \
    X(IntegerGetN, "IntegerGetN", int64_t, (TessHandle h, int32_t FieldNo))                        \
    X(LogicGet, "LogicGet", TessBool, (TessHandle h, const char *Name))                            \
    X(LogicGetN, "LogicGetN", TessBool, (TessHandle h, int32_t FieldNo))                           \
    X(MemoSave, "MemoSave", int32_t,                                                               \
      (TessHandle h, const char *Name, const void *Buffer, int32_t *Size))                         \
    X(MemoSaveN, "MemoSaveN", int32_t,                                                             \
      (TessHandle h, int32_t FieldNo, const void *Buffer, int32_t *Size))                          \
    X(MemoSize, "MemoSize", int32_t, (TessHandle h, const char *Name))                             \
    X(MemoSizeN, "MemoSizeN", int32_t, (TessHandle h, int32_t FieldNo))                            \
    X(RecordCount, "RecordCount", int32_t, (TessHandle h))                                         \
    X(StringGet, "StringGet", const char *, (TessHandle h, const char *Name))                      \
    X(StringGetN, "StringGetN", const char *, (TessHandle h, int32_t FieldNo))                     \
    X(CopyStructure, "CopyStructure", void,                                                        \
      (TessHandle h, const char *FileName, const char *Password))                                  \
    X(CopyTo, "CopyTo", void, (TessHandle h, const char *FileName, const char *Password))          \
    X(DatePut, "DatePut", void, (TessHandle h, const char *Name, int32_t Julian))                  \
    X(DatePutN, "DatePutN", TessBool, (TessHandle h, int32_t FieldNo, int32_t Julian))             \
    X(Delete, "Delete", void, (TessHandle h))                                                      \
    X(Edit, "Edit", void, (TessHandle h))                                                          \
    X(FieldPut, "FieldPut", void, (TessHandle h, const char *Name, const char *Text))              \
    X(FieldPutN, "FieldPutN", void, (TessHandle h, int32_t FieldNo, const char *Text))             \
    X(First, "First", void, (TessHandle h))                                                        \
    X(FloatPut, "FloatPut", void, (TessHandle h, const char *Name, double Value))                  \
    X(FloatPutN, "FloatPutN", TessBool, (TessHandle h, int32_t FieldNo, double Value))             \
    X(FlushDBF, "FlushDBF", void, (TessHandle h))                                                  \
    X(Go, "Go", void, (TessHandle h, int32_t RecNo))                                               \
    X(IndexOn, "IndexOn", void,                                                                    \
      (TessHandle h, const char *IndexFile, const char *TagName, const char *KeyExpr,              \
       const char *ForExpr, uint8_t Unique, uint8_t SortOrder))                                    \
    X(IntegerPut, "IntegerPut", void, (TessHandle h, const char *Name, int32_t Value))             \
    X(IntegerPutN, "IntegerPutN", TessBool, (TessHandle h, int32_t FieldNo, int32_t Value))        \
    X(Last, "Last", void, (TessHandle h))                                                          \
    X(LogicPut, "LogicPut", void, (TessHandle h, const char *Name, TessBool Value))                \
    X(LogicPutN, "LogicPutN", TessBool, (TessHandle h, int32_t FieldNo, TessBool Value))           \
    X(MemoLoad, "MemoLoad", void, (TessHandle h, const char *Name, void *Buffer, int32_t *Size))   \
    X(MemoLoadN, "MemoLoadN", TessBool,                                                            \
      (TessHandle h, int32_t FieldNo, void *Buffer, int32_t *Size))                                \
    X(Next, "Next", void, (TessHandle h))                                                          \
    X(Pack, "Pack", void, (TessHandle h))                                                          \
    X(Post, "Post", void, (TessHandle h))                                                          \
    X(Prior, "Prior", void, (TessHandle h))                                                        \
    X(Recall, "Recall", void, (TessHandle h))                                                      \
    X(Refresh, "Refresh", void, (TessHandle h))                                                    \
    X(Reindex, "Reindex", void, (TessHandle h))                                                    \
    X(SetTagTo, "SetTagTo", void, (TessHandle h, const char *TagName))                             \
    X(SetUseDeleted, "SetUseDeleted", void, (TessHandle h, TessBool UseDeleted))                   \
    X(StringPut, "StringPut", void, (TessHandle h, const char *Name, const char *Text))            \
    X(StringPutN, "StringPutN", void, (TessHandle h, int32_t FieldNo, const char *Text))           \
    X(Zap, "Zap", void, (TessHandle h))

/* The added export that reads the last error (see above). */
#define TESSDB10_LAST_ERROR(X) X(LastError, "LastError", int32_t, (TessHandle h, const char **Text))

/* The file name of the library and the number of its exports (the 76
   functions and LastError). */
#define TESSDB10_LIBRARY_NAME "libtessdb10.so"
#define TESSDB10_EXPORT_COUNT 77
