import { QUALIDADE_JPEG, tamanhoDaFoto } from '../regras/fotos';

/**
 * A chosen file as it is stored: decoded (the decoder applies the EXIF orientation, and the new JPEG
 * carries no tag), reduced to at most 1600 px and encoded as JPEG. Without a 2D surface or an encoder
 * result the file goes unchanged.
 */
export async function prepararFoto(arquivo: File): Promise<Blob> {
  let imagem: ImageBitmap;
  try {
    imagem = await createImageBitmap(arquivo);
  } catch {
    throw new Error(`Não deu para abrir ${arquivo.name}. Use uma foto JPG ou PNG.`);
  }
  try {
    const { largura, altura } = tamanhoDaFoto(imagem.width, imagem.height);
    const tela = document.createElement('canvas');
    tela.width = largura;
    tela.height = altura;
    const contexto = tela.getContext('2d');
    if (!contexto) return arquivo;
    contexto.imageSmoothingQuality = 'high';
    contexto.drawImage(imagem, 0, 0, largura, altura);
    const jpeg = await new Promise<Blob | null>((pronto) => tela.toBlob(pronto, 'image/jpeg', QUALIDADE_JPEG));
    // Frees the surface's pixels now rather than at collection: a choice may hold a dozen large photos.
    tela.width = 0;
    return jpeg ?? arquivo;
  } finally {
    imagem.close();
  }
}
