#pragma once
#include "reports/rep.h"

// A report job of this program: the company's name, telephone, fax,
// address and postal code and the operator's login name as variables
// (u_Company, u_Tel, u_Fax, u_Address, u_Zip, u_Operator).
class TProjRep : public TRep {
public:
    TProjRep();
};
