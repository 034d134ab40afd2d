#!/usr/bin/env bash
# Makes a throw-away certificate authority and a server certificate for 127.0.0.1 and
# localhost, for development, tests and the demo:
#   DIR/ca.pem       the authority (give it to the launcher as QUORVEL_CA_FILE)
#   DIR/server.pem   the server certificate, followed by nothing else
#   DIR/server.key   the server's private key (readable by its owner only)
# The authority's own key is deleted at the end: nothing else can ever be signed with it.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 DIR" >&2
  exit 2
fi
dir=$1
mkdir -p "$dir"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
umask 077

openssl req -x509 -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes \
  -keyout "$work/ca.key" -out "$dir/ca.pem" -days 30 -subj "/CN=Quorvel throw-away CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null

openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes \
  -keyout "$dir/server.key" -out "$work/server.csr" -subj "/CN=127.0.0.1" 2>/dev/null

cat > "$work/server.ext" <<'EXT'
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=serverAuth
subjectAltName=IP:127.0.0.1,DNS:localhost
EXT
openssl x509 -req -in "$work/server.csr" -CA "$dir/ca.pem" -CAkey "$work/ca.key" -CAcreateserial \
  -out "$dir/server.pem" -days 30 -extfile "$work/server.ext" 2>/dev/null

chmod 644 "$dir/ca.pem" "$dir/server.pem"
chmod 600 "$dir/server.key"
echo "make-certs: $dir/ca.pem, $dir/server.pem, $dir/server.key"
