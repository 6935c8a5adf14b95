#pragma once

// Gives the world the server's and the client's calls that it makes. Runs at start-up, before any object is touched.

void net_ConnectWorld();
