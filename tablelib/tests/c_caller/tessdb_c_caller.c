/* A plain C caller of libtessdb10.so, bound through dlopen and dlsym as any
   other language binds it. It opens tables of versions the engine refuses
   (31h, 32h), a missing file, and makes wrong calls on a good table; every
   failure must come back as a failure value with a last error, never end
   the process. Arguments: the library, a writable folder, the fixtures
   folder. Prints "done" and exits 0 when everything was as expected.
   With the single argument "leave-open" after the library and the folder,
   it opens a table with an index and ends without releasing it or
   unloading the library, as a careless program does: the library's end
   must still close the files cleanly.
   With "append-loop" after the library and a table, it opens the table
   with its index k.cdx beside it and appends records (N = the record's
   number, NAME a text made from it) until it is killed or a call fails. */
#include "tablelib/api/tessdb10.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

struct Api {
#define C_POINTER(id, symbol, result, args) result(*id) args;
    TESSDB10_FUNCTIONS(C_POINTER)
    TESSDB10_LAST_ERROR(C_POINTER)
#undef C_POINTER
};

static int failures = 0;

static void expect(int ok, const char *what)
{
    if (!ok) {
        printf("FAILED: %s\n", what);
        ++failures;
    }
}

/* The last error of h (or the thread) has this kind and a text holding part. */
static void expectError(struct Api *a, TessHandle h, int kind, const char *part, const char *what)
{
    const char *text = NULL;
    const int got = a->LastError(h, &text);
    if (got != kind || text == NULL || strstr(text, part) == NULL) {
        printf("FAILED: %s (kind %d, text \"%s\")\n", what, got, text ? text : "(null)");
        ++failures;
    }
}

int main(int argc, char **argv)
{
    if (argc < 4) return 2;
    void *lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        printf("cannot load %s\n", dlerror());
        return 2;
    }
    struct Api a;
#define C_BIND(id, symbol, result, args)                                                           \
    *(void **)(&a.id) = dlsym(lib, symbol);                                                        \
    if (!a.id) {                                                                                   \
        printf("missing %s\n", symbol);                                                            \
        return 2;                                                                                  \
    }
    TESSDB10_FUNCTIONS(C_BIND)
    TESSDB10_LAST_ERROR(C_BIND)
#undef C_BIND

    char path[4096];
    if (argc == 4 && strcmp(argv[3], "append-loop") == 0) {
        TessHandle h = a.InitDBFTable(argv[2], "", 1, 0);
        if (!h || a.Index(h, "k.cdx", "N") != 0) return 3;
        for (int i = 0; i < 10000000; ++i) {
            const int n = a.RecordCount(h) + 1;
            char name[32];
            snprintf(name, sizeof name, "R%07d", n);
            a.Append(h);
            a.IntegerPut(h, "N", n);
            a.StringPut(h, "NAME", name);
            a.Post(h);
            if (a.LastError(h, NULL) != 0) return 4;
        }
        return 0;
    }
    if (argc == 4 && strcmp(argv[3], "leave-open") == 0) {
        snprintf(path, sizeof path, "%s/open.dbf", argv[2]);
        expect(a.CreateDBF(path, "", 3, "N;N;5;0") == 1, "a table is created");
        TessHandle h = a.InitDBFTable(path, "", 1, 0);
        expect(h != NULL, "the table opens");
        if (h) {
            a.IndexOn(h, "open.cdx", "N", "N", "", 1, 0);
            expect(a.Index(h, "open.cdx", "N") == 0, "its index opens");
            a.Append(h);
            a.IntegerPut(h, "N", 7);
            a.Post(h);
            expectError(&a, h, 0, "", "a record is appended");
        }
        if (failures) return 1;
        printf("done\n");
        return 0;
    }
    const char *refused[] = {"dbase_31.dbf", "dbase_32.dbf"};
    for (int i = 0; i < 2; ++i) {
        snprintf(path, sizeof path, "%s/dbf/infused-dbf/%s", argv[3], refused[i]);
        TessHandle h = a.InitDBFTable(path, "", 0, 1);
        expect(h == NULL, "a refused version gives no handle");
        expectError(&a, NULL, 1, "Table Header for", "a refused version is a general error");
        a.ReleaseDBFTable(h);
    }

    snprintf(path, sizeof path, "%s/absent.dbf", argv[2]);
    expect(a.InitDBFTable(path, "", 1, 0) == NULL, "a missing file gives no handle");
    expectError(&a, NULL, 1, "could not be found", "a missing file");

    snprintf(path, sizeof path, "%s/c.dbf", argv[2]);
    expect(a.CreateDBF(path, "", 3, "A;N;5;0\\\\B;C;4;0") == 0, "a bad field list creates nothing");
    expectError(&a, NULL, 1, "Field list is invalid", "a bad field list");
    expect(a.CreateDBF(path, "", 3, "N;N;14;1\\D;D;8;0\\") == 1, "a table is created");
    expectError(&a, NULL, 0, "", "a call that succeeds leaves no error");

    TessHandle h = a.InitDBFTable(path, "", 1, 0);
    expect(h != NULL, "the table opens");
    if (h) {
        a.FieldPut(h, "N", "1");
        expectError(&a, h, 1, "Dataset not in edit or insert mode", "a put outside edit mode");
        a.Append(h);
        a.FloatPut(h, "N", 5000000000.7);
        a.Post(h);
        expect(a.IntegerGet(h, "N") == 0, "a value beyond 32 bits gives 0");
        expectError(&a, h, 4, "Range check error", "a value beyond 32 bits");
        expect(a.FloatGet(h, "NOPE") == 0.0, "a missing field gives 0");
        expectError(&a, h, 1, "There is no field name", "a missing field");
        expect(a.DatePutN(h, 2, 2147483647) == 0, "a day out of range is refused");
        expect(strcmp(a.StringGet(h, "NOPE"), "") == 0, "a failing text is empty");
        a.IndexOn(h, "c.cdx", "", "N", "", 1, 0);
        expectError(&a, h, 1, "Cannot find index tag", "IndexOn without a tag name");
        a.SetActive(h, 0);
        a.First(h);
        expectError(&a, h, 1, "A table is not assigned to this object", "a closed handle");
        a.ReleaseDBFTable(h);
    }
    dlclose(lib);
    if (failures) return 1;
    printf("done\n");
    return 0;
}
