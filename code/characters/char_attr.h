#pragma once

// The character classes.

void charattr_Load();
