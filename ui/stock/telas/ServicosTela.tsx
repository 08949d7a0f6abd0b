import { memo, useCallback, useRef, useState } from 'react';
import { Pencil, Plus, Power, PowerOff } from 'lucide-react';
import { traduzirErro } from '../../core/erros';
import { formatarDuracao, formatarMoeda } from '../../core/formatacao';
import { useJanela } from '../../core/useJanela';
import { listarServicos, mudarSituacaoServico } from '../api/servicos';
import { Cartao } from '../componentes/Cartao';
import { DialogoServico } from '../componentes/DialogoServico';
import { Icone } from '../componentes/ItensEstoque';
import { Alerta, Botao, CampoBusca, CampoMarcar } from '../kit';
import { MARCAS_SERVICOS } from '../marcas';
import { centavos, reaisDe } from '../../core/formatacao';
import { precoMedio, type ServicoLido } from '../regras/servico';
import { useListaFiltrada } from './useListaFiltrada';

const ALTURA_LINHA = 41;

/** "/servicos": the catalogue of standard services with their default price and time. */
export function ServicosTela() {
  const rolagem = useRef<HTMLDivElement>(null);
  const [filtro, setFiltro] = useState({ busca: '', inativos: false });
  const { linhas: servicos, carregou, erro, setErro, recarregar } = useListaFiltrada(filtro, listarServicos, MARCAS_SERVICOS);
  const [editando, setEditando] = useState<'novo' | ServicoLido | null>(null);

  const onEditar = useCallback((s: ServicoLido) => setEditando(s), []);
  const onSituacao = useCallback(
    (s: ServicoLido) => {
      mudarSituacaoServico(s.id, !s.ativo).then(recarregar, (e: unknown) => setErro(traduzirErro(e)));
    },
    [recarregar, setErro],
  );

  const ativos = servicos.filter((s) => s.ativo).length;

  return (
    <div ref={rolagem} className="flex h-full min-h-0 flex-col gap-3 overflow-y-auto p-4">
      <header className="flex flex-wrap items-center gap-2">
        <h1 className="mr-auto text-xl font-semibold text-texto">Serviços</h1>
        <CampoBusca
          aria-label="Buscar serviços"
          placeholder="Buscar serviço"
          value={filtro.busca}
          onChange={(e) => setFiltro((f) => ({ ...f, busca: e.target.value }))}
          className="w-72"
          rotuloLimpar="Limpar busca"
          onLimpar={() => setFiltro((f) => ({ ...f, busca: '' }))}
        />
        <CampoMarcar
          rotulo="Mostrar inativos"
          checked={filtro.inativos}
          onChange={(e) => setFiltro((f) => ({ ...f, inativos: e.target.checked }))}
        />
        <Botao variante="primario" onClick={() => setEditando('novo')}>
          <Plus size={16} /> Novo serviço
        </Botao>
      </header>

      {erro && <Alerta tom="erro">{erro}</Alerta>}

      <div className="grid grid-cols-1 gap-3 sm:grid-cols-2">
        <Cartao titulo="Serviços ativos" valor={ativos} />
        <Cartao titulo="Preço médio" valor={formatarMoeda(reaisDe(precoMedio(servicos)))} dica="Só os que têm preço definido" />
      </div>

      {servicos.length === 0 ? (
        !carregou ? (
          <p className="py-10 text-center text-texto-fraco">Carregando…</p>
        ) : filtro.busca !== '' ? (
          <p className="py-10 text-center text-texto-fraco">Nenhum serviço com esse nome.</p>
        ) : (
          <div className="flex flex-col items-center gap-3 py-10 text-center text-texto-fraco">
            <p>Nenhum serviço no catálogo ainda.</p>
            <p className="max-w-md text-sm">
              O catálogo economiza digitação: os serviços cadastrados aqui viram sugestão com preço na hora de lançar na OS.
            </p>
            <Botao variante="primario" onClick={() => setEditando('novo')}>
              Cadastrar o primeiro
            </Botao>
          </div>
        )
      ) : (
        <TabelaServicos servicos={servicos} rolagem={rolagem} onEditar={onEditar} onSituacao={onSituacao} />
      )}

      {editando && (
        <DialogoServico
          alvo={editando}
          onFechar={() => setEditando(null)}
          onSalvo={() => {
            setEditando(null);
            recarregar();
          }}
        />
      )}
    </div>
  );
}

interface AcoesServico {
  onEditar: (s: ServicoLido) => void;
  onSituacao: (s: ServicoLido) => void;
}

function TabelaServicos({
  servicos,
  rolagem,
  ...acoes
}: AcoesServico & { servicos: readonly ServicoLido[]; rolagem: React.RefObject<HTMLDivElement | null> }) {
  const corpo = useRef<HTMLTableSectionElement>(null);
  const { itens, antes, depois, medir } = useJanela({ linhas: servicos, rolagem, estimativa: ALTURA_LINHA, inicio: corpo });
  return (
    <div className="overflow-x-auto rounded-lg border border-borda bg-superficie">
      <table className="w-full min-w-[36rem] table-fixed text-sm">
        <thead className="bg-superficie-alta text-left text-xs tracking-wide text-texto-fraco uppercase">
          <tr>
            <th className="px-3 py-2">Serviço</th>
            <th className="w-36 px-3 py-2">Tempo estimado</th>
            <th className="w-32 px-3 py-2 text-right">Preço padrão</th>
            <th className="w-24 px-3 py-2 text-right">Ações</th>
          </tr>
        </thead>
        <tbody ref={corpo}>
          {antes > 0 && <tr aria-hidden style={{ height: antes }} />}
          {itens.map((v) => (
            <LinhaServico key={v.key} servico={servicos[v.index]!} indice={v.index} medir={medir} {...acoes} />
          ))}
          {depois > 0 && <tr aria-hidden style={{ height: depois }} />}
        </tbody>
      </table>
    </div>
  );
}

const LinhaServico = memo(function LinhaServico({
  servico: s,
  indice,
  medir,
  onEditar,
  onSituacao,
}: AcoesServico & { servico: ServicoLido; indice: number; medir: (e: Element | null) => void }) {
  const preco = centavos(s.preco_padrao);
  return (
    <tr
      ref={medir}
      data-index={indice}
      className={`border-t border-borda ${indice % 2 === 1 ? 'bg-superficie-alta' : ''} ${s.ativo ? '' : 'opacity-50'}`}
    >
      <td className="truncate px-3 py-2">
        {s.nome}
        {!s.ativo && <span className="ml-2 text-texto-apagado">(inativo)</span>}
      </td>
      <td className="px-3 py-2">{formatarDuracao(s.tempo_estimado)}</td>
      <td className="px-3 py-2 text-right">{preco > 0 ? formatarMoeda(reaisDe(preco)) : '—'}</td>
      <td className="px-3 py-1 text-right whitespace-nowrap">
        <Icone rotulo={`Editar ${s.nome}`} titulo="Editar" onClick={() => onEditar(s)}>
          <Pencil size={16} />
        </Icone>
        <Icone rotulo={`${s.ativo ? 'Desativar' : 'Reativar'} ${s.nome}`} titulo={s.ativo ? 'Desativar' : 'Reativar'} onClick={() => onSituacao(s)}>
          {s.ativo ? <PowerOff size={16} /> : <Power size={16} />}
        </Icone>
      </td>
    </tr>
  );
});
