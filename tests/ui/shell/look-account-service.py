#!/usr/bin/env python3
"""A loopback account service for looking at the first run by eye: it takes any e-mail, sends no
mail, accepts any code and registers the computer. Usage: look-account-service.py PORT"""
import json
import sys
import time
from http.server import BaseHTTPRequestHandler, HTTPServer


class Handler(BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, status, body):
        data = json.dumps(body).encode()
        self.send_response(status)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        self.rfile.read(length)
        path = self.path.split("?")[0]
        if path.endswith("/otp"):
            self.answer(200, {})
        elif path.endswith("/verify") or path.endswith("/token"):
            self.answer(200, {"access_token": "look-access", "refresh_token": "look-refresh",
                              "expires_in": 3600, "user": {"email": "ann@example.com"}})
        elif path.endswith("/devices"):
            self.answer(201, {"accessToken": "look-device", "expiresAt": int(time.time()) + 7200,
                              "deviceSecret": "look-secret"})
        else:
            self.answer(404, {"error": "not here"})

    def do_GET(self):
        self.answer(404, {"error": "not here"})


HTTPServer(("127.0.0.1", int(sys.argv[1])), Handler).serve_forever()
