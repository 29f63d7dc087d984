#pragma once
// Long field names of a Visual FoxPro table that belongs to a database
// container. Such a table keeps field names of at most 10 characters; the
// container, named in the 263 bytes after the table's field list, lists the
// table's fields under their full names in field order.
#include <string>
#include <vector>

class QDO_dBaseDBF;

// The full name of every field of the table, in field order; empty when the
// table names no container, the container is missing, unreadable or outside
// the table's folder, or it does not list exactly the table's fields.
std::vector<std::string> QdContainerFieldNames(QDO_dBaseDBF &table);
