import { useState } from 'react';
import { traduzirErro } from '../../core/erros';
import { baixarArquivo } from '../api/baixarArquivo';
import { MONTAR_EXPORTACAO } from '../api/exportar';
import { Alerta, Botao } from '../kit';
import { nomeDoArquivo } from '../regras/arquivo';
import { EXPORTACOES, type ChaveExportacao } from '../regras/exportacoes';

/** Builds one export and saves it; false when the person gave up on the save. */
async function exportar(chave: ChaveExportacao): Promise<boolean> {
  const texto = await MONTAR_EXPORTACAO[chave]();
  return baixarArquivo(nomeDoArquivo(chave), texto);
}

/** "Exportar dados": each of the store's files, or all of them one after the other. */
export function SecaoExportar() {
  const [rodando, setRodando] = useState<ChaveExportacao | null>(null);
  const [erro, setErro] = useState<string | null>(null);
  const [mensagem, setMensagem] = useState<string | null>(null);

  async function executar(chaves: readonly ChaveExportacao[]) {
    setErro(null);
    setMensagem(null);
    try {
      for (const chave of chaves) {
        setRodando(chave);
        if (!(await exportar(chave))) {
          if (chaves.length > 1) setMensagem('Exportação interrompida.');
          return;
        }
      }
      setMensagem(chaves.length > 1 ? 'Todos os arquivos foram salvos.' : `Arquivo de ${chaves[0]} salvo.`);
    } catch (e) {
      setErro(traduzirErro(e));
    } finally {
      setRodando(null);
    }
  }

  return (
    <section aria-labelledby="titulo-exportar" className="rounded-lg border border-borda bg-superficie">
      <header className="flex items-center justify-between gap-2 border-b border-borda px-4 py-3">
        <h2 id="titulo-exportar" className="text-base font-semibold">
          Exportar dados
        </h2>
        <Botao
          variante="primario"
          tamanho="sm"
          disabled={rodando !== null}
          onClick={() => void executar(EXPORTACOES.map((e) => e.chave))}
        >
          Baixar tudo
        </Botao>
      </header>
      <div className="flex flex-col gap-3 px-4 py-4">
        {erro && <Alerta tom="erro">{erro}</Alerta>}
        {mensagem && <Alerta tom="ok">{mensagem}</Alerta>}
        <p className="text-sm text-texto-fraco">
          Sai em CSV com ponto e vírgula e acentuação preservada — abre no Excel e no Google Planilhas com um duplo
          clique, sem configurar nada. Guarde uma cópia de vez em quando: é o seu backup, e ele é seu.
        </p>
        <ul className="divide-y divide-borda">
          {EXPORTACOES.map((e) => (
            <li key={e.chave} className="flex items-center justify-between gap-3 py-2">
              <div>
                <p className="text-sm font-medium" id={`exportar-${e.chave}`}>
                  {e.rotulo}
                </p>
                <p className="text-xs text-texto-apagado">{e.descricao}</p>
              </div>
              <Botao
                tamanho="sm"
                aria-describedby={`exportar-${e.chave}`}
                disabled={rodando !== null}
                onClick={() => void executar([e.chave])}
              >
                {rodando === e.chave ? 'Gerando…' : 'Baixar'}
              </Botao>
            </li>
          ))}
        </ul>
      </div>
    </section>
  );
}
