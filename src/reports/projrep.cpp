/*
 * Seeds a report job with company and operator values at construction, ahead of whatever callers
 * add, so Lookup answers with these first when a name repeats.
 */
#include "reports/projrep.h"

#include "users/company.h"
#include "users/operator.h"

TProjRep::TProjRep()
{
    const TCompany& c = Company();
    AddVariable(QStringLiteral("u_Company"), c.CompanyName);
    AddVariable(QStringLiteral("u_Tel"), c.Tel);
    AddVariable(QStringLiteral("u_Fax"), c.Fax);
    AddVariable(QStringLiteral("u_Address"), c.Address);
    AddVariable(QStringLiteral("u_Zip"), c.Zip);
    AddVariable(QStringLiteral("u_Operator"), CurrentOperator().LoginId);
}
