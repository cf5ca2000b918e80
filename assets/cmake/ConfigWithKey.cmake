# Writes a copy of a sample client configuration with the build's package public key.
# -DTEMPLATE=in.json -DPUBLIC=key.public -DOUT=out.json
file(READ "${TEMPLATE}" json)
file(READ "${PUBLIC}" key)
string(STRIP "${key}" key)
string(JSON json SET "${json}" packagePublicKey "\"${key}\"")
file(WRITE "${OUT}.tmp" "${json}\n")
file(RENAME "${OUT}.tmp" "${OUT}")
