# Writes the update list of the patch update: one entry naming PATCH by its MD5.
file(MD5 ${PATCH} md5)
file(WRITE ${OUT} "[{\"version\": \"0.1.7.0\", \"md5\": \"${md5}\", \"resName\": \"update_0.1.7.0.vdx\"}]\n")
