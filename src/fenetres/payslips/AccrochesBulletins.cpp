#include "fenetres/payslips/AccrochesBulletins.h"

AccrochesBulletins& LesAccrochesBulletins()
{
    static AccrochesBulletins accroches;
    return accroches;
}
