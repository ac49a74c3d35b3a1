#pragma once
#error "game/ talks to the platform only through engine interfaces: no SDL, curl or SQLite here"
