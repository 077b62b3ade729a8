#pragma once

// Rows of the target tests: two sales persons and their targets.
#include "TestDb.h"

#include <QString>
#include <source_location>

// Two sales persons besides the administrator (code 1): Anna Mathew (2)
// and Ravi Kumar (3).
inline void AddTargetPeople(TestDb& t)
{
    t.exec(QStringLiteral("INSERT INTO mstExecutive (exeCode,exeName,exeUID,exePassword,exeRole) "
                          "VALUES (2,'Anna Mathew','anna','pw','U')"));
    t.exec(QStringLiteral("INSERT INTO mstExecutive (exeCode,exeName,exeUID,exePassword,exeRole) "
                          "VALUES (3,'Ravi Kumar','ravi','pw','U')"));
}

inline void AddTarget(TestDb& t, int no, int month, int exe, int amount, int year,
                      const std::source_location& where = std::source_location::current())
{
    t.exec(QStringLiteral("INSERT INTO trnTarget (trNo,trMonth,exeCode,trTarget,trYear) "
                          "VALUES (%1,%2,%3,%4,%5)")
               .arg(no)
               .arg(month)
               .arg(exe)
               .arg(amount)
               .arg(year),
           where);
}
