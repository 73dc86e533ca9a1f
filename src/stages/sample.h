// The sample: asking for it, generating it, and listing the working list.
#pragma once

void Dat_Create();
void Dat_Out();
