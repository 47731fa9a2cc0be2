#pragma once

#include <QVariant>

struct pg_result;

// The rows of one result libpq gave us directly (a statement sent in the
// same exchange as others, which the Qt driver cannot do), read as the
// driver reads its own: next() and value(i), each value typed by its
// column as the driver types it (int, qlonglong, double, bool, QDate,
// QString; NULL as a null value).
class ServerRows
{
public:
    ServerRows() = default;
    explicit ServerRows(pg_result* result); // takes it over
    ~ServerRows();
    ServerRows(ServerRows&& other) noexcept;
    ServerRows& operator=(ServerRows&& other) noexcept;
    ServerRows(const ServerRows&) = delete;
    ServerRows& operator=(const ServerRows&) = delete;

    bool isValid() const { return m_result != nullptr; }
    int size() const;
    bool next();
    QVariant value(int column) const;
    void finish() {}

private:
    pg_result* m_result = nullptr;
    int m_row = -1;
};
