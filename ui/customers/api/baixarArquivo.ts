import { hostKelvora } from '../../core/host';

/**
 * Saves an exported file; false when the person gave up. In the desktop program: the native save
 * dialog, then the host writes the text to the chosen path (a failure raises the host's own text).
 * In a browser: a download.
 */
export async function baixarArquivo(nome: string, texto: string, tipo = 'text/csv;charset=utf-8'): Promise<boolean> {
  if (hostKelvora) {
    const extensao = nome.slice(nome.lastIndexOf('.') + 1);
    const caminho = await hostKelvora.saveDialog({
      defaultPath: nome,
      filters: [{ name: extensao.toUpperCase(), extensions: [extensao] }],
    });
    if (!caminho) return false;
    try {
      await hostKelvora.invoke('salvar_arquivo', { caminho, conteudo: texto });
    } catch (e) {
      throw new Error(`Não foi possível salvar o arquivo: ${e instanceof Error ? e.message : String(e)}`);
    }
    return true;
  }
  const endereco = URL.createObjectURL(new Blob([texto], { type: tipo }));
  const link = document.createElement('a');
  link.href = endereco;
  link.download = nome;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(endereco), 1000);
  return true;
}
